-- wrk script: a stream of new ledger rows for one player, each with its own local id, all with
-- the correct checksum (it depends only on the event, money type, delta and result).
-- Set by run-load.sh through the environment: QUARZO_UID, QUARZO_DID, QUARZO_SUM.
-- Each wrk thread numbers its rows from its own base: `setup` gives the thread's state a global
-- thread_id, which a chunk-level local of the same name would hide (every thread then sent the
-- same ids, and most "new" rows were retries of another thread's).
local counter = 0
local base = 0
local threads = 0

function setup(thread)
  threads = threads + 1
  thread:set("thread_id", threads)
end

function init(args)
  uid = os.getenv("QUARZO_UID")
  did = os.getenv("QUARZO_DID")
  sum = os.getenv("QUARZO_SUM")
  base = thread_id * 100000000
end

function request()
  counter = counter + 1
  return wrk.format("GET", "/quarzo/report_booking?uid=" .. uid .. "&did=" .. did .. "&id=" ..
    (base + counter) .. "&event=1&type=2&delta=50&result=150&note=&time=2024-03-05%2010%3A20%3A30" ..
    "&timelocal=2024-03-05%2010%3A20%3A30&sum=" .. sum .. "&ver=0.1.0")
end
