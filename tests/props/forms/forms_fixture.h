// A session on a small store for the property dialog tests, and the steps a
// user takes: type into a box, leave it, press a button, answer the modal
// dialog that a button opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/session/session.h"
#include "app/shell/batch.h"
#include "common/prompter.h"
#include "tests/props/props_fixture.h"
#include "tests/ui/when_shown.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"
#include "ui/painter_canvas.h"

namespace props_test {

// The whole of a file, byte for byte.
inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct SessionFixture {
    explicit SessionFixture(std::int16_t maxProps = 300)
        : app((ui::EnsureApplication(), 0)), store(SmallStore(maxProps)), s(*store, prompter, window)
    {
        s.TaskMode = shell::kTaskModelDefinition;
    }
    int app;  // the application exists before any widget
    std::unique_ptr<model::ModelStore> store;
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session s;
};

inline ui::NumberBox* Box(QWidget* w, const char* name)
{
    auto* b = w->findChild<ui::NumberBox*>(QString::fromLatin1(name));
    if (b == nullptr) {
        ADD_FAILURE() << "no box " << name;
    }
    return b;
}

inline std::string TextOf(QWidget* w, const char* name)
{
    return Box(w, name)->Bytes();
}

// Typing replaces the whole text (the box selects it when it takes the focus).
inline void Type(ui::NumberBox* box, const char* text)
{
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
}

inline void TypeAndLeave(QWidget* w, const char* name, const char* text)
{
    ui::NumberBox* box = Box(w, name);
    Type(box, text);
    box->Commit();
}

inline void Press(QWidget* w, const char* name)
{
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Runs act on the modal dialog that the next step opens, once it waits for
// the user; hold the result until that step has returned.
using when_shown::NeverModal;
using when_shown::WhenModal;

}  // namespace props_test
