// The registration on temporary installations: the unattended command lines,
// the copy of the template files (missing files only), the failures, the
// built program itself, and the main program's start-up starting it.
#include "userreg/registration.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "../common/temp_folder.h"
#include "app/model/store/model_store.h"
#include "app/props/mat_library.h"
#include "app/props/section_library.h"
#include "common/settings.h"

namespace {

namespace fs = std::filesystem;

// Replaces the whole content of an existing file but makes no missing folders. Binary mode keeps
// line ends as given, and the stream closes at the end of the statement, so the file can be read
// or given permissions straight afterwards.
void WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// A small installation: <root>/inst holding the template files a.prm and
// b.pre and a sub-folder, its program folder inst/bin with install.ini, and
// a home folder where the user's folder is to be made.
struct Installation {
    // The paths below are initialised in declaration order and all start from root, so it must
    // come first.
    testing_support::TempFolder root;
    fs::path inst = root / "inst";
    fs::path bin = inst / "bin";
    fs::path home = root / "home";
    // The constructor makes neither this folder nor the config folder of userIni. Tests can
    // therefore check that a refused run left nothing there, or put a file in the place of either
    // one.
    fs::path newUser = home / "kestrav";
    fs::path userIni = root / "config" / "user.ini";
    common::ScriptedPrompter prompter;

    Installation()
    {
        fs::create_directories(bin);
        fs::create_directories(inst / "library");
        fs::create_directories(home);
        // The program check goes by these names. Without the six files, every run on this fixture
        // would be refused before anything is registered.
        for (const char* program : {"Pelgrave", "Quenlap", "Brevost", "Vintrel", "Marrowick", "Sollane"}) {
            WriteText(bin / program, "#!/bin/sh\n");
            fs::permissions(bin / program, fs::perms::owner_exec, fs::perm_options::add);
        }
        WriteText(inst / "a.prm", "template a");
        WriteText(inst / "b.pre", "template b");
        // The extension is one that is copied, so only its place in a sub-folder keeps this file
        // out of the user folder.
        WriteText(inst / "library" / "c.prm", "not copied");
        Install(newUser.string(), bin.string());
    }
    // Rewrites install.ini with both values exactly as given, so a test can pass an empty,
    // relative or oddly ended folder. A call after construction replaces the default pair.
    void Install(const std::string& files1, const std::string& files2) const
    {
        WriteText(bin / "install.ini", "[Setup]\nFiles1=" + files1 + "\nFiles2=" + files2 + "\n");
    }
    userreg::RegistrationEnv Env() { return {bin / "install.ini", userIni, &prompter, {}}; }
    // Opens the settings file anew on each call, so it also sees what a separately started program
    // wrote. A missing key reads as an empty string.
    std::string Registered(const char* key) const { return common::IniFile(userIni).Get("Setup", key, ""); }
};

TEST(Registration, UnattendedRuns)
{
    // One row of the table: arrange changes a fresh installation before the run, and check looks
    // at the disk after it. In messages, HOME and ROOT stand for folders whose paths are known
    // only once that installation exists.
    struct Case {
        const char* what;
        std::string commandLine;
        std::function<void(Installation&)> arrange;
        int status;
        std::vector<std::string> messages;
        std::function<void(Installation&)> check;
    };
    const std::string cannot = "Cannot create directory";
    const Case cases[] = {
        {"1 makes, registers and copies",
         "1",
         [](Installation&) {},
         0,
         {"Copied 2 files."},
         [](Installation& i) {
             // Both folders are recorded, not just the user's: later rows use the absence of the
             // settings file as the sign that nothing was registered.
             EXPECT_EQ(i.Registered("Files1"), i.newUser.string());
             EXPECT_EQ(i.Registered("Files2"), i.bin.string());
             EXPECT_EQ(testing_support::TempFolder::Read(i.newUser / "b.pre"), "template b");
             EXPECT_FALSE(fs::exists(i.newUser / "library"));  // sub-folders stay behind
         }},
        {"1 keeps the user's own file",
         "1",
         [](Installation& i) {
             fs::create_directories(i.newUser);
             // a.prm is already there, so of the two templates only b.pre is copied and the count
             // drops to 1.
             WriteText(i.newUser / "a.prm", "the user's own");
         },
         0,
         {"Copied 1 files."},
         [](Installation& i) {
             EXPECT_EQ(testing_support::TempFolder::Read(i.newUser / "a.prm"), "the user's own");
             EXPECT_EQ(testing_support::TempFolder::Read(i.newUser / "b.pre"), "template b");
         }},
        {"0 registers without copying or message",
         "0",
         [](Installation&) {},
         0,
         {},
         [](Installation& i) {
             EXPECT_EQ(i.Registered("Files1"), i.newUser.string());
             EXPECT_TRUE(fs::is_directory(i.newUser));
             EXPECT_FALSE(fs::exists(i.newUser / "a.prm"));
         }},
        {"an existing folder is registered as it is",
         "0",
         [](Installation& i) {
             fs::create_directories(i.newUser);
             WriteText(i.newUser / "job.XYZ", "model");
         },
         0,
         {},
         [](Installation& i) {
             EXPECT_EQ(i.Registered("Files1"), i.newUser.string());
             EXPECT_EQ(testing_support::TempFolder::Read(i.newUser / "job.XYZ"), "model");
         }},
        {"two levels made",
         "1",
         [](Installation& i) { i.Install((i.home / "two" / "levels").string(), i.bin.string()); },
         0,
         {"Copied 2 files."},
         [](Installation& i) {
             EXPECT_EQ(i.Registered("Files1"), (i.home / "two" / "levels").string());
             EXPECT_TRUE(fs::exists(i.home / "two" / "levels" / "a.prm"));
         }},
        {"a folder under a file",
         "1",
         [](Installation& i) {
             // The file sits one level above the wanted folder. The message names this blocking
             // file rather than the folder that was asked for.
             WriteText(i.home / "plain", "file");
             i.Install((i.home / "plain" / "kestrav").string(), i.bin.string());
         },
         1,
         {cannot + "\n" + "HOME/plain is a file, not a folder"},
         [](Installation& i) { EXPECT_FALSE(fs::exists(i.userIni)); }},
        {"a file in the folder's place",
         "0",
         [](Installation& i) { WriteText(i.newUser, "file"); },
         1,
         {cannot + "\n" + "HOME/kestrav is a file, not a folder"},
         [](Installation& i) { EXPECT_FALSE(fs::exists(i.userIni)); }},
        {"a folder the system does not let be made",
         "1",
         [](Installation& i) { i.Install("/proc/kestrav/user", i.bin.string()); },
         1,
         {cannot + "\n/proc/kestrav cannot be made: No such file or directory"},
         [](Installation& i) { EXPECT_FALSE(fs::exists(i.userIni)); }},
        {"a file in the settings folder's place: the new folders are not left behind",
         "1",
         [](Installation& i) {
             // With a plain file at config, user.ini below it cannot be opened, and the system
             // reports "Not a directory". By then both "two" and "two/levels" may have been made,
             // so the check looks at the upper one: removing just the last level would leave it
             // behind.
             WriteText(i.userIni.parent_path(), "file");
             i.Install((i.home / "two" / "levels").string(), i.bin.string());
         },
         1,
         {cannot + "\nCannot write ROOT/config/user.ini: Not a directory"},
         [](Installation& i) {
             EXPECT_FALSE(fs::exists(i.home / "two"));
             EXPECT_FALSE(fs::exists(i.newUser));
         }},
        {"a folder in the settings file's place: the new folder is not left behind",
         "0",
         [](Installation& i) { fs::create_directories(i.userIni); },
         1,
         {cannot + "\nROOT/config/user.ini is a folder, not a settings file"},
         [](Installation& i) { EXPECT_FALSE(fs::exists(i.newUser)); }},
        {"no folder named",
         "0",
         [](Installation& i) { i.Install("", i.bin.string()); },
         1,
         {cannot + "\nNo folder is given: type the full path of the new user folder"},
         [](Installation& i) { EXPECT_FALSE(fs::exists(i.userIni)); }},
        {"settings that cannot be written keep an existing folder and its files",
         "1",
         [](Installation& i) {
             // The counterpart of the rows that clean up: a folder that was there before the run
             // must survive a failed registration with its content, and no template may reach it.
             fs::create_directories(i.newUser);
             WriteText(i.newUser / "job.XYZ", "model");
             WriteText(i.userIni.parent_path(), "file");
         },
         1,
         {cannot + "\nCannot write ROOT/config/user.ini: Not a directory"},
         [](Installation& i) {
             EXPECT_EQ(testing_support::TempFolder::Read(i.newUser / "job.XYZ"), "model");
             EXPECT_FALSE(fs::exists(i.newUser / "a.prm"));
         }},
        {"no program folder in the installation",
         "1",
         [](Installation& i) { i.Install(i.newUser.string(), ""); },
         1,
         {"Installation Registry entries do not exist - Re-install Kestrav"},
         [](Installation& i) {
             EXPECT_FALSE(fs::exists(i.newUser));
             EXPECT_FALSE(fs::exists(i.userIni));
         }},
        {"a program folder without the programs: refused naming it, nothing copied",
         "1",
         [](Installation& i) {
             // Files2 names inst itself here, so the folder above it, from which templates would
             // be taken, is root. The log gives that wrong source some content, while the refusal
             // has to come first.
             WriteText(i.root / "setup.log", "log");
             i.Install(i.newUser.string(), i.inst.string());
         },
         1,
         {"The installation file ROOT/inst/bin/install.ini cannot be used: the program folder ROOT/inst does "
          "not hold the Kestrav programs (Pelgrave, Quenlap, Brevost, Vintrel, Marrowick and Sollane are "
          "missing)"},
         [](Installation& i) {
             EXPECT_FALSE(fs::exists(i.newUser));
             EXPECT_FALSE(fs::exists(i.userIni));
         }},
        {"only the starter libraries are copied: logs and scripts stay",
         "1",
         [](Installation& i) {
             // The three copied files are a.prm, b.pre and HEA.PRI; the .log and .sh files beside
             // them are left out of the count as well as out of the folder.
             WriteText(i.inst / "setup.log", "log");
             WriteText(i.inst / "install.sh", "script");
             WriteText(i.inst / "HEA.PRI", "sections");
         },
         0,
         {"Copied 3 files."},
         [](Installation& i) {
             EXPECT_TRUE(fs::exists(i.newUser / "HEA.PRI"));
             EXPECT_FALSE(fs::exists(i.newUser / "setup.log"));
             EXPECT_FALSE(fs::exists(i.newUser / "install.sh"));
         }},
        {"another command line",
         "2",
         [](Installation&) {},
         1,
         {"Unknown command line \"2\": use 0 to register the user folder, or 1 to register it and copy the "
          "template files into it"},
         [](Installation& i) {
             EXPECT_FALSE(fs::exists(i.newUser));
             EXPECT_FALSE(fs::exists(i.userIni));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new installation for each row keeps files, settings and collected messages of one row
        // from reaching the next.
        Installation inst;
        c.arrange(inst);
        EXPECT_EQ(userreg::RunUnattended(c.commandLine, inst.Env()), c.status);
        // The messages name the folders of this installation: ROOT and HOME.
        std::vector<std::string> expected;
        // Taken by value because the placeholders are replaced in place, while the table is const.
        for (std::string m : c.messages) {
            for (const auto& [word, path] : {std::pair{std::string("HOME"), inst.home.string()},
                                             std::pair{std::string("ROOT"), inst.root.Path().string()}}) {
                // The search resumes behind the inserted path, so a path that itself contains the
                // word is not expanded again without end. With home at /tmp/x/home, "HOME/plain is
                // a file" becomes "/tmp/x/home/plain is a file", and the search goes on 11
                // characters further.
                for (auto at = m.find(word); at != std::string::npos; at = m.find(word, at + path.size())) {
                    m.replace(at, word.size(), path);
                }
            }
            expected.push_back(m);
        }
        // The whole list is compared, so an additional message fails the row too, and an empty
        // list demands a silent run.
        EXPECT_EQ(inst.prompter.Messages(), expected);
        c.check(inst);
    }
}

// Folders of the installation file that are not full paths name the same
// folders from wherever the registration runs: a relative one is taken from
// the installation file's folder and "~" is the home folder; both are
// recorded as full paths, and the templates are copied.
TEST(Registration, FoldersOfTheInstallationFileAreTakenAsFullPaths)
{
    struct Row {
        std::string files1, files2;
        fs::path user, program;  // as recorded
    };
    // Gives the table real paths to be written with. The runs use installations of their own, so
    // these paths are carried over by the lambda here before they are compared.
    Installation probe;
    // Relative entries start from inst/bin, where install.ini lies: "relmodels" becomes
    // inst/bin/relmodels, "../bin" leads back to inst/bin, and "../../home/models" climbs to root
    // and ends in home/models.
    const Row rows[] = {
        {"relmodels", "../bin", probe.bin / "relmodels", probe.bin},
        {"../../home/models", ".", probe.home / "models", probe.bin},
        {"~/kmodels", probe.bin.string(), probe.home / "kmodels", probe.bin},
        {"~", probe.bin.string(), probe.home, probe.bin},
    };
    // Read once before the loop, because each pass points HOME at its own installation and needs
    // the former value to put back.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.files1 + " " + r.files2);
        Installation inst;
        // The same paths in this installation's folder.
        auto here = [&](const fs::path& p) {
            // rfind with position 0 tests for a leading match. A path below the probe's root is
            // cut to its relative part and put below this root: with roots /tmp/a and /tmp/b,
            // /tmp/a/home/models becomes /tmp/b/home/models.
            return p.string().rfind(probe.root.Path().string(), 0) == 0
                       ? inst.root.Path() / fs::path(p).lexically_relative(probe.root.Path())
                       : p;
        };
        // An absolute program folder in the table belongs to the probe and is exchanged for this
        // installation's; a relative one is passed on unchanged, since its text is what the row is
        // about.
        const std::string files2 = r.files2 == probe.bin.string() ? inst.bin.string() : r.files2;
        inst.Install(r.files1, files2);
        const fs::path before = fs::current_path();
        // The working folder is deliberately not the one install.ini lies in. If "relmodels" were
        // resolved against the working folder, it would turn up in home, which is checked below.
        // Working folder and HOME belong to the whole process, so both are put back before the
        // checks.
        fs::current_path(inst.home);
        ::setenv("HOME", inst.home.c_str(), 1);
        const int status = userreg::RunUnattended("1", inst.Env());
        ::setenv("HOME", home.c_str(), 1);
        fs::current_path(before);
        EXPECT_EQ(status, 0) << testing::PrintToString(inst.prompter.Messages());
        EXPECT_EQ(inst.Registered("Files1"), here(r.user).string());
        EXPECT_EQ(inst.Registered("Files2"), here(r.program).string());
        // A "~" taken literally would be made as a folder of that name in the working folder.
        EXPECT_FALSE(fs::exists(inst.home / "~"));
        EXPECT_FALSE(fs::exists(inst.home / "relmodels"));
        if (r.program == probe.bin) {
            EXPECT_TRUE(fs::exists(here(r.user) / "a.prm"));
        }
    }
    // A program folder that is not there, given in the installation file
    // (full or relative, which would take the folder above it for the
    // templates) or typed into the form, is refused naming it; nothing is
    // registered or copied.
    for (const std::string files2 : {std::string("bin"), std::string("/no/such/folder")}) {
        SCOPED_TRACE(files2);
        Installation missing;
        // The relative "bin" leads to inst/bin/bin, which does not exist. Its parent inst/bin
        // does, and would then be the template source, so this file gives it something beyond the
        // six programs.
        WriteText(missing.bin / "rdump", "program");
        missing.Install(missing.newUser.string(), files2);
        EXPECT_EQ(userreg::RunUnattended("1", missing.Env()), 1);
        ASSERT_EQ(missing.prompter.Messages().size(), 1u);
        EXPECT_NE(missing.prompter.Messages()[0].find("does not exist"), std::string::npos)
            << missing.prompter.Messages()[0];
        EXPECT_FALSE(fs::exists(missing.userIni));
        EXPECT_FALSE(fs::exists(missing.newUser));
    }
    for (const std::string typed : {std::string("bin"), (probe.root.Path() / "none").string()}) {
        SCOPED_TRACE(typed);
        Installation form;
        form.Install(form.newUser.string(), form.bin.string());
        userreg::RegistrationForm f;
        ASSERT_TRUE(userreg::LoadRegistration(form.Env(), f));
        // The form is loaded from a valid install.ini first, so the load succeeds and the refusal
        // by Create can come only from the typed value.
        f.programFolder = typed;
        EXPECT_EQ(userreg::Create(form.Env(), f), 1);
        EXPECT_FALSE(fs::exists(form.userIni));
        EXPECT_FALSE(fs::exists(form.newUser));
    }

    // Another user's home is not looked up: refused, naming it.
    Installation inst;
    inst.Install("~someone/models", inst.bin.string());
    // "0" is enough here, as the folder has to be refused before registering, whether or not files
    // are to be copied.
    EXPECT_EQ(userreg::RunUnattended("0", inst.Env()), 1);
    ASSERT_EQ(inst.prompter.Messages().size(), 1u);
    EXPECT_NE(inst.prompter.Messages()[0].find("~someone/models"), std::string::npos);
    EXPECT_FALSE(fs::exists(inst.userIni));
}

// A folder is taken as typed less the blanks around it (a pasted path often
// brings some), and a folder no file can be made in is refused naming the
// reason: nothing is registered or copied.
TEST(Registration, TypedFolderLosesItsBlanksAndOneThatCannotBeWrittenIsRefused)
{
    {
        Installation inst;
        userreg::RegistrationForm f;
        ASSERT_TRUE(userreg::LoadRegistration(inst.Env(), f));
        // Two leading spaces, and a space and a tab at the end. With a blank in front, the text
        // would no longer begin with "/" and would count as a relative path.
        f.newUserFolder = "  " + inst.newUser.string() + " \t";
        f.copyFiles = true;
        const fs::path before = fs::current_path();
        // Run from home so that a folder made under such a relative path would appear there; the
        // loop below accepts nothing in home but "kestrav".
        fs::current_path(inst.home);
        const int status = userreg::Create(inst.Env(), f);
        fs::current_path(before);
        EXPECT_EQ(status, 0) << testing::PrintToString(inst.prompter.Messages());
        EXPECT_EQ(inst.Registered("Files1"), inst.newUser.string());
        EXPECT_TRUE(fs::exists(inst.newUser / "a.prm"));
        for (const auto& entry : fs::directory_iterator(inst.home)) {
            EXPECT_EQ(entry.path().filename(), "kestrav");
        }
    }
    // /proc accepts no new files even from the superuser, so this entry holds for every account.
    std::vector<std::string> unwritable{"/proc"};
    Installation probe;
    const fs::path locked = probe.root / "locked";
    fs::create_directories(locked);
    // Read and search rights without the write right: the folder can be entered and listed, but no
    // file can be made in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        unwritable.push_back(locked.string());  // the superuser writes there anyway
    }
    for (const std::string& folder : unwritable) {
        SCOPED_TRACE(folder);
        Installation inst;
        userreg::RegistrationForm f;
        ASSERT_TRUE(userreg::LoadRegistration(inst.Env(), f));
        f.newUserFolder = folder;
        f.copyFiles = true;
        EXPECT_EQ(userreg::Create(inst.Env(), f), 1);
        ASSERT_EQ(inst.prompter.Messages().size(), 1u);
        const std::string told = inst.prompter.Messages()[0];
        // Only the beginning is compared, up to the colon and blank after "cannot be written". The
        // reason that follows differs between the two folders and is left open.
        EXPECT_EQ(told.rfind("Cannot register the user folder\n" + folder + " cannot be written: ", 0), 0u)
            << told;
        EXPECT_FALSE(fs::exists(inst.userIni));
    }
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(Registration, OnlyTheTemplatesReachTheUserFolderHoweverTheProgramFolderIsWritten)
{
    // Each ending names the same folder, yet parent_path() alone would treat them differently: for
    // "/x/bin/" it gives "/x/bin", the program folder itself, instead of "/x". The templates would
    // then be looked for among the programs.
    for (const std::string tail : {"", "/", "//", "/.", "/./"}) {
        SCOPED_TRACE("Files2 ends \"" + tail + "\"");
        Installation inst;
        WriteText(inst.bin / "Pelgrave", "program");
        WriteText(inst.bin / "Sollane", "program");
        inst.Install(inst.newUser.string(), inst.bin.string() + tail);
        EXPECT_EQ(userreg::RunUnattended("1", inst.Env()), 0);
        std::set<std::string> got;
        for (const auto& e : fs::directory_iterator(inst.newUser)) {
            got.insert(e.path().filename().string());
        }
        // Comparing the complete set of names catches both a missing template and any extra file,
        // such as a program.
        EXPECT_EQ(got, (std::set<std::string>{"a.prm", "b.pre"}));
    }
    // An installation whose template folder holds its programs gives the
    // user folder none of them.
    Installation inst;
    // The programs in bin stay in place, so the installation is accepted; this further program and
    // the install.ini below lie directly among the templates and have to be passed over there.
    WriteText(inst.inst / "Brevost", "program");
    WriteText(inst.inst / "install.ini", "[Setup]\n");
    EXPECT_EQ(userreg::RunUnattended("1", inst.Env()), 0);
    EXPECT_FALSE(fs::exists(inst.newUser / "Brevost"));
    EXPECT_FALSE(fs::exists(inst.newUser / "install.ini"));
}

TEST(Registration, CopySource)
{
    // Endings such as "/", "//" and "/." are dropped before the last part is removed, while a
    // double slash further inside stays as written. A backslash separates too, the parent of
    // "/bin/" is the root "/", and a name without any separator is returned unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"P:\\Kestrav\\SYSTEM", "P:\\Kestrav"},
        {"/opt/kestrav/bin/", "/opt/kestrav"},
        {"/opt/kestrav/bin//", "/opt/kestrav"},
        {"/opt/kestrav/bin/.", "/opt/kestrav"},
        {"/opt//kestrav/bin", "/opt//kestrav"},
        {"/opt/kestrav/bin", "/opt/kestrav"},
        {"/bin/", "/"},
        {"Kestrav", "Kestrav"},
    };
    for (const auto& [program, source] : cases) {
        EXPECT_EQ(userreg::CopySourceOf(program), source) << program;
    }
}

TEST(Registration, AFileThatCannotBeCopiedIsNamedAndTheOthersCopied)
{
    Installation inst;
    // A link to a target that does not exist: its name matches the templates, but there is no
    // content to read, so the copy fails for any account, the superuser included.
    fs::create_symlink(inst.root / "nowhere", inst.inst / "broken.prm");
    // The status stays 0: the folder is registered, and the file that failed is reported only in
    // the message, after the count of the two that were copied.
    EXPECT_EQ(userreg::RunUnattended("1", inst.Env()), 0);
    EXPECT_EQ(inst.prompter.Messages(),
              std::vector<std::string>{"Copied 2 files.\nThese files could not be copied:\nbroken.prm"});
    EXPECT_TRUE(fs::exists(inst.newUser / "a.prm"));
    // symlink_status looks at the link itself. A plain exists() follows it and would report false
    // even if the broken link had been copied.
    EXPECT_FALSE(fs::exists(fs::symlink_status(inst.newUser / "broken.prm")));
}

// Runs a command with the given environment; returns its exit status.
int RunCommand(const std::string& command)
{
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A shell that
    // did not exit normally gives -1, and a program that cannot be found gives 127, so neither
    // passes for the 0 or 1 the tests expect.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(SollaneProgram, RegistersFromATemporaryInstallation)
{
    Installation inst;
    // The constructor has already put a stub script under this name, so copying without
    // overwrite_existing would fail.
    fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "Sollane", inst.bin / "Sollane",
                  fs::copy_options::overwrite_existing);
    const fs::path err = inst.root / "stderr.txt";
    // The display variables are removed so that no window can open on the desktop of whoever runs
    // the tests, and the settings go to the temporary config folder instead of the real one. The
    // quotes keep paths with blanks in one piece.
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY KESTRAV_CONFIG_HOME='" +
                            inst.userIni.parent_path().string() + "' '" + (inst.bin / "Sollane").string() +
                            "'";
    // The refused command line runs first, while no settings exist yet, so the next line can show
    // that it wrote none.
    EXPECT_EQ(RunCommand(env + " 2 2>'" + err.string() + "'"), 1);
    EXPECT_FALSE(fs::exists(inst.userIni));
    EXPECT_EQ(RunCommand(env + " 1 2>'" + err.string() + "' </dev/null"), 0);
    EXPECT_NE(testing_support::TempFolder::Read(err).find("Copied 2 files."), std::string::npos);
    // No argument names the installation file, so finding this folder registered shows that the
    // program located its install.ini by itself.
    EXPECT_EQ(inst.Registered("Files1"), inst.newUser.string());
    EXPECT_EQ(inst.Registered("Files2"), inst.bin.string());
    // Without a display and without a command line there is no window to show.
    EXPECT_EQ(RunCommand(env + " 2>/dev/null </dev/null"), 1);
}

// The build's installation folder build/kestrav/, beside the build folder's
// own program folder.
fs::path BuiltInstallation()
{
    // parent_path() removes the last part only if the macro has no slash at its end: "build/bin"
    // leads to "build/kestrav", whereas "build/bin/" would lead to "build/bin/kestrav".
    return fs::path(KESTRAV_PROGRAM_DIR).parent_path() / "kestrav";
}

// The build's installation folder holds the starter libraries; the folder
// that "Sollane 1" makes lists them in the section and material library
// browsers.
TEST(SollaneProgram, ANewUserFolderListsTheStarterLibraries)
{
    Installation inst;
    const fs::path installation = BuiltInstallation();
    for (const auto& e : fs::directory_iterator(fs::path(KESTRAV_SOURCE_DIR) / "templates")) {
        const fs::path built = installation / e.path().filename();
        // The content is compared, not just the name, so a stale library in the build folder stops
        // the test here instead of confusing the checks on the lists below.
        ASSERT_EQ(testing_support::TempFolder::Read(built), testing_support::TempFolder::Read(e.path()))
            << built;
        // copy_file without options throws when the target exists, so no starter library may share
        // a name with the fixture's a.prm or b.pre.
        fs::copy_file(built, inst.inst / e.path().filename());
    }
    fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "Sollane", inst.bin / "Sollane",
                  fs::copy_options::overwrite_existing);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY KESTRAV_CONFIG_HOME='" +
                                inst.userIni.parent_path().string() + "' '" +
                                (inst.bin / "Sollane").string() + "' 1 2>/dev/null </dev/null";
    ASSERT_EQ(RunCommand(command), 0);

    model::ModelStore store(model::Capacities{});
    using Entries = std::vector<std::string>;
    // Each list is compared whole and in order. "USD Buffer" closes every one of them although no
    // file of that name is among the templates.
    EXPECT_EQ(props::LibraryEntries(store, inst.newUser, ".PRI"),
              (Entries{"HEA.PRI", "HEB.PRI", "IPE.PRI", "USD Buffer"}));
    EXPECT_EQ(props::LibraryEntries(store, inst.newUser, ".PRC"), (Entries{"UPE.PRC", "USD Buffer"}));
    EXPECT_EQ(props::LibraryEntries(store, inst.newUser, ".PRL"), (Entries{"LEQ.PRL", "USD Buffer"}));
    EXPECT_EQ(props::LibraryEntries(store, inst.newUser, ".PRB"),
              (Entries{"RHS.PRB", "SHS.PRB", "USD Buffer"}));
    const Entries materials = props::MaterialLibraries(inst.newUser);
    // Only the presence of "Material" is asked for, since the fixture's own a.prm and b.pre were
    // copied into this folder as well.
    EXPECT_NE(std::find(materials.begin(), materials.end(), "Material"), materials.end());
    const Entries lines = props::MatLibraryLines(props::MatLibraryFile(inst.newUser, "Material"));
    // ASSERT, because the next line reads the first element and must not be reached with an empty
    // list.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 5), "S235,");
}

// A copy of the build's installation folder is a whole installation: its
// first start (the batch mode here, which starts as the window does, without
// a display) registers the user folder that its install.ini names and gives
// it every starter library it lacks, whether the folder was there or not. A
// library the user edited stays as it is, and nothing of the build arrives.
TEST(SollaneProgram, ACopiedInstallationGivesTheNewUserFolderTheStarterLibraries)
{
    testing_support::TempFolder root;
    const fs::path copy = root / "kestrav";
    // The test works on a copy because it rewrites install.ini on each pass, which must not change
    // the build's own folder.
    fs::copy(BuiltInstallation(), copy, fs::copy_options::recursive);
    std::set<std::string> templates;
    for (const auto& e : fs::directory_iterator(fs::path(KESTRAV_SOURCE_DIR) / "templates")) {
        templates.insert(e.path().filename().string());
    }
    std::set<std::string> held;
    for (const auto& e : fs::directory_iterator(copy)) {
        held.insert(e.path().filename().string());
    }
    // "bin" belongs in the installation but not in a user folder. It is added for this one
    // comparison and taken out again, because the same set later describes the user folder
    // exactly.
    templates.insert("bin");
    EXPECT_EQ(held, templates) << "the installation folder holds the program folder and the templates only";
    templates.erase("bin");
    // The programs, and the reader of the solver's results beside them.
    std::set<std::string> programs;
    for (const auto& e : fs::directory_iterator(copy / "bin")) {
        programs.insert(e.path().filename().string());
    }
    // install.ini is no program; erasing by name does nothing if it is absent, so its presence is
    // not tested here.
    programs.erase("install.ini");
    EXPECT_EQ(programs, (std::set<std::string>{"Brevost", "Marrowick", "Pelgrave", "Quenlap", "Sollane",
                                               "Vintrel", "rdump"}));

    const fs::path user = root / "home" / "kestrav";
    // WriteText writes in binary mode, so the "\r\n" stays as it is and the later comparison
    // covers every byte.
    const std::string edited = "S235,edited by the user\r\n";
    // The program folder as install.ini writes it: plain, or ended by "/" or "//".
    const std::pair<bool, const char*> runs[] = {{false, ""}, {true, ""}, {false, "/"}, {false, "//"}};
    for (const auto& [existing, tail] : runs) {
        SCOPED_TRACE(std::string(existing ? "existing user folder" : "no user folder") + ", Files2 ends \"" +
                     tail + "\"");
        WriteText(copy / "bin" / "install.ini",
                  "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + (copy / "bin").string() + tail + "\n");
        // Removing the user folder and the settings makes each pass a first start. Otherwise the
        // registration of the pass before would still stand, and the program would have no reason
        // to register again.
        fs::remove_all(root / "home");
        fs::remove_all(root / "config");
        fs::create_directories(root / "home");
        fs::create_directories(root / "config");
        if (existing) {
            fs::create_directories(user);
            WriteText(user / "Material.prm", edited);
        }
        // The working folder is the temporary root, so the batch finds no job list from elsewhere.
        // A Qt platform set for the tests is removed too, so the program has to manage without a
        // display by its own means.
        const std::string command = "cd '" + root.Path().string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                    "KESTRAV_CONFIG_HOME='" +
                                    (root / "config").string() + "' '" +
                                    (copy / "bin" / "Pelgrave").string() + "' I >/dev/null 2>&1 </dev/null";
        // The exit status is not looked at, since it says nothing about the registration; the
        // settings file and the user folder are examined instead.
        RunCommand(command);  // no BATCH.NAM: the batch itself has nothing to do

        EXPECT_EQ(common::IniFile(root / "config" / "user.ini").Get("Setup", "Files1", ""), user.string());
        std::set<std::string> got;
        for (const auto& e : fs::directory_iterator(user)) {
            got.insert(e.path().filename().string());
        }
        // The same set is expected whether or not the folder existed: an existing one gains only
        // what it lacks, and its edited Material.prm already counts as one of the names.
        EXPECT_EQ(got, templates);
        EXPECT_EQ(testing_support::TempFolder::Read(user / "Material.prm"),
                  existing ? edited : testing_support::TempFolder::Read(copy / "Material.prm"));
    }
}

}  // namespace
