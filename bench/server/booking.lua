-- wrk script: a stream of new ledger rows for one player, each with its own local id, all with
-- the correct checksum (it depends only on the event, money type, delta and result).
-- Set by run-load.sh through the environment: QUARZO_UID, QUARZO_DID, QUARZO_SUM.
local counter = 0
local thread_id = 0
local threads = {}

function setup(thread)
  thread:set("thread_id", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  uid = os.getenv("QUARZO_UID")
  did = os.getenv("QUARZO_DID")
  sum = os.getenv("QUARZO_SUM")
end

function request()
  counter = counter + 1
  local id = thread_id * 100000000 + counter
  return wrk.format("GET", "/quarzo/report_booking?uid=" .. uid .. "&did=" .. did .. "&id=" .. id ..
    "&event=1&type=2&delta=50&result=150&note=&time=2024-03-05%2010%3A20%3A30" ..
    "&timelocal=2024-03-05%2010%3A20%3A30&sum=" .. sum .. "&ver=0.1.0")
end
