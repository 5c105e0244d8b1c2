// Answering a window that a step of a test opens. The answer runs once the
// window has been shown and the event loop that waits on it (a modal
// dialog's exec, a window's own wait for a choice) is running. A timer set
// before the step cannot promise that: it fires at the first event the step
// processes, which may come before the window shows, or, when the window
// never shows, in a later test after the test's locals are gone.
//
// A watch lasts as long as the object returned: nothing of it outlives the
// scope that set it up. An expected window that has not been answered when
// the watch ends fails the test; a window that was not to open is closed and
// fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace when_shown {

class Watch {
public:
    // Each: every matching window shown is answered, not the first alone;
    // none opening is no fault.
    enum class Expect { Answer, Never, Maybe, Each };

    // Watches every window or widget for which `matches` holds; `act` runs on
    // the first one shown.
    Watch(std::function<bool(QWidget*)> matches, std::function<void(QWidget&)> act, Expect expect,
          std::string what)
        : filter_(std::make_unique<Filter>(std::move(matches), std::move(act), expect == Expect::Each)),
          expect_(expect),
          what_(std::move(what))
    {
        QApplication::instance()->installEventFilter(filter_.get());
    }
    Watch(Watch&&) = default;
    Watch& operator=(Watch&&) = default;
    ~Watch()
    {
        if (!filter_) {
            return;
        }
        QApplication::instance()->removeEventFilter(filter_.get());
        if (expect_ == Expect::Answer && !filter_->answered) {
            ADD_FAILURE() << what_ << " did not open";
        } else if (expect_ == Expect::Never && filter_->shown > 0) {
            ADD_FAILURE() << what_ << " opened";
        }
    }

    // How often a watched window was shown.
    int Shown() const { return filter_->shown; }
    bool Answered() const { return filter_->answered; }

private:
    class Filter : public QObject {
    public:
        Filter(std::function<bool(QWidget*)> m, std::function<void(QWidget&)> a, bool e)
            : matches(std::move(m)), act(std::move(a)), each(e)
        {
        }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o->isWidgetType() && matches(static_cast<QWidget*>(o))) {
                ++shown;
                if (shown == 1 || each) {
                    AnswerLater(QPointer<QWidget>(static_cast<QWidget*>(o)),
                                QThread::currentThread()->loopLevel(), 0);
                }
            }
            return false;
        }
        // The show happens just before the waiting loop starts: the answer
        // waits for a deeper loop than the one that showed the window (a
        // window that waits on no loop of its own is answered after a while).
        void AnswerLater(QPointer<QWidget> w, int level, int tries)
        {
            QMetaObject::invokeMethod(
                this,
                [this, w, level, tries] {
                    if (w.isNull()) {
                        return;
                    }
                    if (QThread::currentThread()->loopLevel() <= level && tries < 100) {
                        AnswerLater(w, level, tries + 1);
                        return;
                    }
                    answered = true;
                    act(*w);
                },
                Qt::QueuedConnection);
        }

        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget&)> act;
        bool each = false;
        int shown = 0;
        bool answered = false;
    };

    std::unique_ptr<Filter> filter_;
    Expect expect_ = Expect::Answer;
    std::string what_;
};

// Runs `act` on the next modal dialog of type Dialog once it waits for the
// user. Hold the result until the step that opens the dialog has returned.
template <class Dialog>
[[nodiscard]] Watch WhenModal(std::function<void(Dialog&)> act)
{
    return Watch([](QWidget* w) { return w->isModal() && dynamic_cast<Dialog*>(w) != nullptr; },
                 [act](QWidget& w) { act(static_cast<Dialog&>(w)); }, Watch::Expect::Answer,
                 std::string("the dialog ") + Dialog::staticMetaObject.className());
}

// Runs `act` once `widget` (a window, or a part of one such as a list that
// shows while the window waits for a choice) has been shown and its wait runs.
[[nodiscard]] inline Watch WhenShown(QWidget* widget, std::function<void()> act)
{
    const QPointer<QWidget> target(widget);
    return Watch([target](QWidget* w) { return w == target.data(); }, [act](QWidget&) { act(); },
                 Watch::Expect::Answer, "the widget " + widget->objectName().toStdString());
}

// Runs `act` on the next modal dialog of type Dialog if one opens while the
// result is held; none opening is no fault.
template <class Dialog>
[[nodiscard]] Watch IfModal(std::function<void(Dialog&)> act)
{
    return Watch([](QWidget* w) { return w->isModal() && dynamic_cast<Dialog*>(w) != nullptr; },
                 [act](QWidget& w) { act(static_cast<Dialog&>(w)); }, Watch::Expect::Maybe,
                 std::string("the dialog ") + Dialog::staticMetaObject.className());
}

// A modal dialog of type Dialog that must not open: one that does is closed
// and fails the test.
template <class Dialog>
[[nodiscard]] Watch NeverModal()
{
    return Watch([](QWidget* w) { return w->isModal() && dynamic_cast<Dialog*>(w) != nullptr; },
                 [](QWidget& w) { w.close(); }, Watch::Expect::Never,
                 std::string("the dialog ") + Dialog::staticMetaObject.className());
}

}  // namespace when_shown
