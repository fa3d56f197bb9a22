#pragma once
#include <memory>
#include <string>

#include "data/SchemaSteps.h"
#include "data/SqliteConnection.h"
#include "engine/core/Component.h"

namespace quarzo {

// Holds the one connection to the game's database "quarzo" in the data directory and runs the
// table set-up of every record store. A persistent singleton: the first instance opens the
// database and survives scene loads; a later one destroys its own object.
class DBController : public engine::Component {
  public:
    static constexpr const char* DB_NAME = "quarzo";

    static DBController* instance;
    std::unique_ptr<SqliteConnection> dbcon;

    void awake() override;
    void onDestroy() override;

    // The open connection; fails (std::logic_error) when the database is not open.
    SqliteConnection& getCon();
    // The connection of the live instance, for the record stores.
    static SqliteConnection& connection();

    // Opens (creating when missing) the database file; fails with SqliteError, leaving the file
    // untouched, when a later build has laid it out.
    void FirstInit();
    // Brings the file to the latest layout: runs the schema steps it has not had yet.
    void initTables();
    // The layouts of the database, oldest first. Version 1 is every store's table set-up in the
    // fixed order (what a file made before versions were kept already has); a later change of a
    // table is a new step at the end of this list, never an edit of a store's initTables().
    static const std::vector<SchemaStep>& schemaSteps();
    bool isColumnExists(const std::string& table, const std::string& column);
    void addColumnIfNotExists(const std::string& table, const std::string& column,
                              const std::string& type);

    // Why the database could not be opened at start-up; empty when it opened. When set, the
    // engine has been asked to quit and no store may be used.
    static const std::string& openError();
    static std::string databasePath();
};

}  // namespace quarzo
