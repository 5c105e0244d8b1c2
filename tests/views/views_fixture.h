// A session over a small model, the drawing without a surface, the results of
// the views and a frame of view windows that keeps what was done to it, so
// that the view window rules run without a window.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/results/results_state.h"
#include "app/views/view_windows.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"
#include "tests/draw/draw_fixture.h"

namespace viewstest {

// The session's window of runs without one.
using NoWindow = shell::NoWindow;

// Windows as records: geometry in twips, captions, and a log of the calls.
class FakeFrame : public views::ViewFrame {
public:
    std::vector<views::ViewWindowGeometry> windows{views::ViewWindowGeometry{100, 50, 3000, 4000, 0}};
    std::map<int, std::string> captions;
    std::vector<std::string> log;
    views::PageSize page{11906, 16838};
    views::AreaSize area{15000, 12000};   // twips
    views::ViewWindows* rules = nullptr;  // runs the focus steps as the real windows do

    int WindowCount() const override { return int(windows.size()); }
    void CreateWindow(int view) override
    {
        log.push_back("create " + std::to_string(view));
        windows.resize(std::size_t(view) + 1, views::ViewWindowGeometry{200, 200, 2000, 3000, 0});
    }
    void UnloadWindow(int view) override
    {
        log.push_back("unload " + std::to_string(view));
        windows.resize(std::size_t(view));
    }
    views::ViewWindowGeometry Geometry(int view) const override { return windows.at(std::size_t(view)); }
    void SetGeometry(int view, const views::ViewWindowGeometry& g) override
    {
        windows.at(std::size_t(view)) = g;
    }
    void SetWindowCaption(int view, const std::string& caption) override { captions[view] = caption; }
    void Focus(int view) override
    {
        log.push_back("focus " + std::to_string(view));
        if (rules != nullptr) {
            rules->GotFocus(view);
        }
    }
    views::AreaSize WorkingArea() const override { return area; }
    views::PageSize PrinterPage(int /*orientation*/) const override { return page; }
};

inline model::Capacities SmallCapacities()
{
    model::Capacities c = drawtest::SmallCapacities();
    c.MaxNamedSets = 20;
    return c;
}

class ViewsFixture : public ::testing::Test {
protected:
    ViewsFixture()
        : store(SmallCapacities()),
          session(store, prompter, window),
          graphics(session),
          rules(session, graphics, results, frame)
    {
        store.InitModelStore();
        store.ModelPath = (folder.Path() / "m").string();
        store.MaxNamedSets = 20;
        store.ElementCount = 12;
        store.NodeCount = 15;
        store.CoupleCount = 3;
        frame.rules = &rules;
        rules.Wire();
        session.services.ViewCommand = [this](std::int16_t code) {
            calls.push_back("view " + std::to_string(code));
        };
        session.services.SetVisibility = [this](std::int16_t mode) {
            calls.push_back("visibility " + std::to_string(mode));
        };
        session.services.IniView(0);
    }
    views::ViewRecord& View(int v = 0) { return session.views.at(std::size_t(v)); }
    std::string Label(int i) const { return session.controls.Caption(shell::Indexed("labTOOL", i)); }

    testing_support::TempFolder folder;
    model::ModelStore store;
    common::ScriptedPrompter prompter;
    NoWindow window;
    shell::Session session;
    draw::Graphics graphics;
    results::ResultsState results;
    FakeFrame frame;
    views::ViewWindows rules;
    std::vector<std::string> calls;
};

}  // namespace viewstest
