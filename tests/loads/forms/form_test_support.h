// Helpers of the load window tests: the layout of a window, and the lines
// of the case file that the case writer makes of the tables.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../common/temp_folder.h"
#include "app/loads/load_case_file.h"
#include "app/model/store/model_store.h"
#include "tests/ui/layout_check.h"

namespace loads_test {

// A window as it shows offscreen: every caption whole and every box at a
// size that shows what it holds. Its picture is saved as PNG into the folder
// named by KESTRAV_GRAB_DIR when that is set, so it can be looked at.
inline void GrabDialog(QWidget& w, const char* file)
{
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(layout_check::LayoutFaults(w), std::vector<std::string>{}) << file;
    if (const char* dir = std::getenv("KESTRAV_GRAB_DIR")) {
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + file);
    }
}

// Writes the tables as case 1 and returns its lines that begin with one of
// the prefixes, in file order.
inline std::vector<std::string> CaseFileLines(model::ModelStore& store, loads::LoadSession& session,
                                              const std::vector<std::string>& prefixes)
{
    store.LoadCaseText = "1";
    store.LoadCaseNo = 1;
    session.CurNamedSet.DateTime = "25/03/2004 14:05:09";
    loads::WriteLoadCase(store, session);
    const std::string text = testing_support::TempFolder::Read(store.ModelPath + ".L1");
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(at, end - at);
        for (const std::string& p : prefixes) {
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                break;
            }
        }
        at = end + 2;
    }
    return out;
}

}  // namespace loads_test
