// The combination and results SET dialogs with the real selection dialog,
// answered by the test: each Answer() queues what to do with the next
// selection dialog that opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>

#include "../load_fixture.h"
#include "app/loads/forms/case_set_dialog.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/model/files/named_sets.h"
#include "form_test_support.h"
#include "tests/ui/when_shown.h"
#include "ui/cp1252.h"
#include "ui/painter_canvas.h"

namespace loads_test {

class CaseSetFixture : public SelectionFixture {
protected:
    CaseSetFixture() { ui::EnsureApplication(); }

    loadsforms::CaseSetEnv SetEnv()
    {
        return loadsforms::CaseSetEnv{Ctx(), dialogMode, [this](std::int16_t request) {
                                          dialogMode = request;
                                          ++selections;
                                          std::optional<when_shown::Watch> answer;
                                          if (!answers.empty()) {
                                              answer.emplace(when_shown::WhenModal<loadsforms::FrmSELCASE>(
                                                  [this](loadsforms::FrmSELCASE& d) { AnswerNow(d); }));
                                          }
                                          return loadsforms::ShowSelection(env, nullptr);
                                      }};
    }

    // OK with the number and description typed, or Cancel when number is empty.
    void Answer(const std::string& number, const std::string& description = {})
    {
        answers.push_back([number, description](loadsforms::FrmSELCASE& d) {
            if (number.empty()) {
                d.cmdSELQUIT->click();
                return;
            }
            d.txtCase->setText(QString::fromStdString(number));
            if (!description.empty()) {
                d.txtCASETIT->setText(QString::fromStdString(description));
            }
            d.cmdSELCASE->click();
        });
    }

    void Entry(const char* index, int n, const std::string& description)
    {
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        r.Description = description;
        loads::WriteNamedSet(store.ModelPath, index, n, r);
    }

    // The window as it shows, laid out whole (saved for a look as GrabDialog does).
    static void Grab(QWidget& w, const char* file) { loads_test::GrabDialog(w, file); }

    static QString Text(const QListWidget* list, int row) { return list->item(row)->text(); }
    // A description as an index record holds it.
    static QString Desc(const char* d) { return QString(d).leftJustified(50, ' '); }

    int selections = 0;
    std::deque<std::function<void(loadsforms::FrmSELCASE&)>> answers;

private:
    void AnswerNow(loadsforms::FrmSELCASE& d)
    {
        auto answer = std::move(answers.front());
        answers.pop_front();
        answer(d);
    }
};

}  // namespace loads_test
