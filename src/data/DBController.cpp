#include "data/DBController.h"

#include <stdexcept>

#include "data/DataAchieve.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace quarzo {

DBController* DBController::instance = nullptr;

namespace {

std::string& openErrorText() {
    static std::string text;
    return text;
}

// Table and column names are spliced into SQL; only plain identifiers pass.
bool isPlainIdentifier(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

}  // namespace

void DBController::awake() {
    if (!instance) {
        try {
            FirstInit();
        } catch (const std::exception& e) {
            // Start-up stops here; the file is left exactly as it was found.
            openErrorText() = e.what();
            engine::logf("DBController cannot open the database {}: {}. Start-up stops.",
                         databasePath(), e.what());
            dbcon.reset();
            engine().requestQuit(1);
        }
    }
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
    } else {
        instance = this;
    }
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

void DBController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

std::string DBController::databasePath() {
    return engine::DataDirectory::file(DB_NAME);
}

const std::string& DBController::openError() {
    return openErrorText();
}

SqliteConnection& DBController::getCon() {
    if (!dbcon)
        throw std::logic_error("DBController: the database is not open");
    return *dbcon;
}

SqliteConnection& DBController::connection() {
    if (!instance)
        throw std::logic_error("DBController: no instance");
    return instance->getCon();
}

void DBController::FirstInit() {
    engine::log("DBControlle.FirstInit " + engine::DataDirectory::path());
    openErrorText().clear();
    dbcon = SqliteConnection::open(databasePath());
    // Before anything writes to it, WAL included: a file of a later build stays as it was.
    refuseNewerSchema(*dbcon, schemaSteps());
    // Durability of the wallet: WAL with synchronous FULL syncs the log at every commit, so a
    // committed change survives a killed process and a power cut alike; NORMAL would survive
    // only the former. The cost is one fsync per wallet change, a few per game.
    if (dbcon->queryText("PRAGMA journal_mode=WAL") != "wal")
        engine::logf("DBController.FirstInit: WAL unavailable, keeping the rollback journal");
    dbcon->exec("PRAGMA synchronous=FULL");
}

const std::vector<SchemaStep>& DBController::schemaSteps() {
    static const std::vector<SchemaStep> steps = {
        {1, "the tables of the five record stores",
         [](SqliteConnection&) {
             DataPlayer::getInstance().initTables();
             DataAchieve::getInstance().initTables();
             DataDress::getInstance().initTables();
             DataBooking::getInstance().initTables();
             DataLevelsTry::getInstance().initTables();
         }},
    };
    return steps;
}

void DBController::initTables() {
    migrateSchema(getCon(), schemaSteps());
}

bool DBController::isColumnExists(const std::string& table, const std::string& column) {
    // The table-valued form of PRAGMA table_info takes the table name as a bound value.
    SqliteStatement statement = getCon().prepare("SELECT name FROM pragma_table_info(?)");
    statement.bind(1, table);
    while (statement.step()) {
        const std::string name = statement.getText(0);
        engine::log(table + " column " + name);
        if (name == column)
            return true;
    }
    return false;
}

void DBController::addColumnIfNotExists(const std::string& table, const std::string& column,
                                        const std::string& type) {
    if (!isPlainIdentifier(table) || !isPlainIdentifier(column))
        throw std::invalid_argument("addColumnIfNotExists: not a plain identifier: " + table + "." +
                                    column);
    if (!isColumnExists(table, column))
        getCon().exec("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type);
}

}  // namespace quarzo
