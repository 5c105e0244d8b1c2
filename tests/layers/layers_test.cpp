// The folders of the sources form layers: every #include "..." points to the
// including file's own folder or to one below it. From the ground up:
// common, gfx, ui; app/model; app/session; the subsystems app/draw, app/loads,
// app/results, app/views, app/props, app/run, app/edit, app/input; app/shell;
// tools. The programs prep, solver, graph, jointconv and userreg stand beside
// each other over common, gfx, ui and app/model.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The layers, lowest first; a folder may include its own and any earlier one.
const std::vector<std::string> kLayers = {
    "common",      "gfx",       "ui",        "app/model", "app/session", "app/draw",  "app/loads",
    "app/results", "app/views", "app/props", "app/run",   "app/edit",    "app/input", "app/shell",
    "prep",        "solver",    "graph",     "jointconv", "userreg",     "tools",
};
// Programs beside each other: each uses only the ground folders and its own.
const std::set<std::string> kPrograms = {"prep", "solver", "graph", "jointconv", "userreg"};
const std::set<std::string> kProgramGround = {"common", "gfx", "ui", "app/model"};
// The top folders whose sources are read.
const std::vector<std::string> kTopFolders = {"common", "gfx",   "ui",        "app",     "prep",
                                              "solver", "graph", "jointconv", "userreg", "tools"};

struct UpwardInclude {
    std::string file;      // the including source, relative to the root
    std::string include;   // as written
    std::string from, to;  // the two folders
};

// The folder of a path relative to the root (the longest layer that is a
// prefix of it at a "/"), or nullopt for a path outside every layer.
std::optional<std::string> LayerOf(const std::string& path)
{
    std::optional<std::string> best;
    for (const std::string& layer : kLayers) {
        const bool inside =
            path == layer || (path.size() > layer.size() && path.compare(0, layer.size(), layer) == 0 &&
                              path[layer.size()] == '/');
        if (inside && (!best || layer.size() > best->size())) {
            best = layer;
        }
    }
    return best;
}

bool IsSource(const fs::path& p)
{
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Every include of the tree at `root` that points upward, in the order the
// files are met (sorted by path, includes in file order).
std::vector<UpwardInclude> UpwardIncludes(const fs::path& root, int* filesRead = nullptr)
{
    std::map<std::string, int> rank;
    for (std::size_t i = 0; i < kLayers.size(); ++i) {
        rank[kLayers[i]] = int(i);
    }
    std::vector<std::string> files;
    for (const std::string& top : kTopFolders) {
        if (!fs::is_directory(root / top)) {
            continue;
        }
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            if (e.is_regular_file() && IsSource(e.path())) {
                files.push_back(e.path().lexically_relative(root).generic_string());
            }
        }
    }
    std::sort(files.begin(), files.end());

    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<UpwardInclude> out;
    int read = 0;
    for (const std::string& file : files) {
        const std::optional<std::string> from = LayerOf(file);
        if (!from) {
            continue;
        }
        ++read;
        std::ifstream in(root / file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, includeLine)) {
                continue;
            }
            const std::string include = m[1];
            std::optional<std::string> to = LayerOf(include);
            if (!to) {
                // A path relative to the including file's folder.
                const fs::path relative = (fs::path(file).parent_path() / include).lexically_normal();
                to = LayerOf(relative.generic_string());
            }
            if (!to || *to == *from) {
                continue;
            }
            const bool up = rank[*to] > rank[*from] || (kPrograms.count(*from) && !kProgramGround.count(*to));
            if (up) {
                out.push_back({file, include, *from, *to});
            }
        }
    }
    if (filesRead) {
        *filesRead = read;
    }
    return out;
}

std::string Describe(const std::vector<UpwardInclude>& found)
{
    std::ostringstream text;
    std::map<std::pair<std::string, std::string>, int> pairs;
    for (const UpwardInclude& u : found) {
        text << u.file << " includes " << u.include << " (" << u.from << " -> " << u.to << ")\n";
        ++pairs[{u.from, u.to}];
    }
    text << "upward includes: " << found.size() << " in " << pairs.size() << " folder pairs";
    for (const auto& [pair, n] : pairs) {
        text << "\n  " << pair.first << " -> " << pair.second << " " << n;
    }
    return text.str();
}

TEST(Layers, NoSourceIncludesAFolderAboveItsOwn)
{
    int filesRead = 0;
    const std::vector<UpwardInclude> found = UpwardIncludes(KESTRAV_SOURCE_DIR, &filesRead);
    EXPECT_GT(filesRead, 500) << "the sources were not found under " << KESTRAV_SOURCE_DIR;
    EXPECT_TRUE(found.empty()) << Describe(found);
}

// The rule itself, on a small tree: which includes count as upward.
TEST(Layers, RuleOnASmallTree)
{
    testing_support::TempFolder root;
    const auto write = [&root](const std::string& file, const std::string& text) {
        fs::create_directories((root.Path() / file).parent_path());
        std::ofstream(root.Path() / file, std::ios::binary) << text;
    };
    write("app/draw/a.cpp",
          "#include \"app/draw/a.h\"\n"           // own folder
          "#include \"app/session/session.h\"\n"  // below
          "#include \"app/shell/menus.h\"\n"      // above
          "  #  include \"../views/pick.h\"\n"    // above, relative to the file
          "#include <app/shell/ignored.h>\n"      // angle brackets are not ours
          "#include \"gtest/gtest.h\"\n");        // outside every folder
    write("app/draw/sub/b.h", "#include \"../../edit/undo.h\"\n#include \"../../model/store.h\"\n");
    write("app/session/s.h", "#include \"app/sessions/x.h\"\n");  // a folder that only shares a prefix
    write("prep/p.cpp",
          "#include \"app/model/m.h\"\n#include \"app/session/session.h\"\n#include \"solver/s.h\"\n");
    write("tools/t.cpp", "#include \"app/shell/menus.h\"\n#include \"prep/p.h\"\n");
    write("tests/x/t.cpp", "#include \"app/shell/menus.h\"\n");  // tests stand outside the layers
    write("app/draw/notes.txt", "#include \"app/shell/menus.h\"\n");

    std::vector<std::string> got;
    for (const UpwardInclude& u : UpwardIncludes(root.Path())) {
        got.push_back(u.file + " " + u.include + " " + u.from + "->" + u.to);
    }
    const std::vector<std::string> want = {
        "app/draw/a.cpp app/shell/menus.h app/draw->app/shell",
        "app/draw/a.cpp ../views/pick.h app/draw->app/views",
        "app/draw/sub/b.h ../../edit/undo.h app/draw->app/edit",
        "prep/p.cpp app/session/session.h prep->app/session",
        "prep/p.cpp solver/s.h prep->solver",
    };
    EXPECT_EQ(got, want);
}

}  // namespace
