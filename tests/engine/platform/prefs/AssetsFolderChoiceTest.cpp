/*
 * Checks which folder Resources picks as the assets root. The first fixture builds a throwaway
 * tree on disk and describes it in a RootFacts, so that a case can blank or redirect one candidate
 * and compare the answer of chooseRoot. The expected order is option, environment, installed
 * folder, source tree, and the installed path again when nothing is found. The second fixture
 * makes the same choice from the real process environment, so it has to save and restore the
 * variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "engine/platform/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// An install tree of its own: prefix/bin/quarzo and, when a case wants it, prefix/share/quarzo;
// beside it an environment folder, an --assets folder and a source tree folder.
class AssetsFolderChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        // A random suffix keeps test processes that run at the same time out of each other's
        // folders.
        std::random_device device;
        base_ = fs::temp_directory_path() / ("quarzo-choice-" + std::to_string(device()));
        fs::create_directories(base_ / "prefix" / "bin");
        std::ofstream(base_ / "prefix" / "bin" / "quarzo") << "binary";
        // These three exist from the start, while share/quarzo appears only through install(). A
        // case therefore removes candidates by clearing facts_ and adds the installed one on disk.
        for (const char* folder : {"environment", "option", "source"})
            fs::create_directories(base_ / folder);
        facts_.environment = (base_ / "environment").string();
        facts_.option = (base_ / "option").string();
        facts_.executable = (base_ / "prefix" / "bin" / "quarzo").string();
        facts_.sourceTree = (base_ / "source").string();
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    // The place expected from the executable's path: from prefix/bin/quarzo up to prefix, then
    // down to share/quarzo.
    std::string installed() const { return (base_ / "prefix" / "share" / "quarzo").string(); }
    void install() { fs::create_directories(installed()); }

    fs::path base_;
    Resources::RootFacts facts_;
};

TEST_F(AssetsFolderChoice, TheOptionComesFirst) {
    // Now all four candidates exist, so the order alone decides.
    install();
    EXPECT_EQ(Resources::chooseRoot(facts_), facts_.option);
}

TEST_F(AssetsFolderChoice, TheEnvironmentVariableComesNextEvenOverAnInstall) {
    install();
    facts_.option.clear();
    EXPECT_EQ(Resources::chooseRoot(facts_), facts_.environment);
}

TEST_F(AssetsFolderChoice, AnInstallIsFoundFromTheExecutablesFolder) {
    install();
    facts_.environment.clear();
    facts_.option.clear();
    EXPECT_EQ(Resources::chooseRoot(facts_), installed());
}

TEST_F(AssetsFolderChoice, TheSourceTreeServesOnlyWhereNothingIsInstalled) {
    facts_.environment.clear();
    facts_.option.clear();
    EXPECT_EQ(Resources::chooseRoot(facts_), facts_.sourceTree);
    // facts_ stays the same between the two calls; only the disk changes, so the choice has to
    // look there each time.
    install();
    EXPECT_EQ(Resources::chooseRoot(facts_), installed());
}

TEST_F(AssetsFolderChoice, WithNoFolderTheInstalledPlaceIsNamed) {
    facts_.environment.clear();
    facts_.option.clear();
    // First no source tree is named, then one that does not exist. Both end at the installed path
    // although install() was never called, so the answer names a folder that is absent.
    facts_.sourceTree.clear();
    EXPECT_EQ(Resources::chooseRoot(facts_), installed());
    facts_.sourceTree = (base_ / "missing").string();
    EXPECT_EQ(Resources::chooseRoot(facts_), installed());
}

TEST_F(AssetsFolderChoice, ANamedFolderIsTakenEvenWhenItIsMissing) {
    // The install is a working alternative here, which shows that a wrong option or variable is
    // not silently passed over for it.
    install();
    facts_.option = (base_ / "no-such-folder").string();
    EXPECT_EQ(Resources::chooseRoot(facts_), facts_.option);
    facts_.option.clear();
    facts_.environment = (base_ / "no-such-folder").string();
    EXPECT_EQ(Resources::chooseRoot(facts_), facts_.environment);
}

// The same order in this process: --assets, then QUARZO_ASSETS, then (a test binary in the build
// tree has nothing installed beside it) the source tree's assets.
class AssetsFolderOfThisProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string before the unset, because the pointer from getenv may not survive a
        // change to the environment.
        if (const char* value = std::getenv("QUARZO_ASSETS"))
            saved_ = value;
        unsetenv("QUARZO_ASSETS");
    }
    void TearDown() override {
        if (saved_)
            setenv("QUARZO_ASSETS", saved_->c_str(), 1);
        else
            unsetenv("QUARZO_ASSETS");
    }
    // Empty when the variable was not set at all, which TearDown must tell apart from a variable
    // set to an empty string.
    std::optional<std::string> saved_;
};

TEST_F(AssetsFolderOfThisProcess, FollowsTheOptionTheVariableAndTheSourceTree) {
    setenv("QUARZO_ASSETS", "/from/the/environment", 1);
    EXPECT_EQ(Resources::chooseRoot("/from/the/option"), "/from/the/option");
    EXPECT_EQ(Resources::chooseRoot(""), "/from/the/environment");
    setenv("QUARZO_ASSETS", "", 1);
    EXPECT_EQ(Resources::chooseRoot("/from/the/option"), "/from/the/option");
    unsetenv("QUARZO_ASSETS");
    // equivalent compares the folders on disk, so two spellings of the same path still match.
    EXPECT_TRUE(fs::equivalent(Resources::defaultRoot(), QUARZO_ASSETS_DIR))
        << Resources::defaultRoot();
}

TEST_F(AssetsFolderOfThisProcess, AnEmptySetRootRestoresTheChoice) {
    Resources::setRoot("/somewhere/else");
    EXPECT_EQ(Resources::root(), "/somewhere/else");
    // Clears the override, which is static and would otherwise reach later tests in this process.
    Resources::setRoot({});
    EXPECT_EQ(Resources::root(), Resources::defaultRoot());
}

}  // namespace
