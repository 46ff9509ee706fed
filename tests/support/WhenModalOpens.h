#pragma once

// For GUI tests only (needs QtWidgets).

#include <QApplication>
#include <QTimer>

#include <functional>

// While it lives, runs `answer` on the modal dialog of type T as soon as one
// is open; the test then does what opens it.
template<typename T> class WhenModalOpens
{
public:
    explicit WhenModalOpens(std::function<void(T *)> answer)
        : m_answer(std::move(answer))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_poll.stop();
            m_answered = true;
            m_answer(dialog);
        });
        m_poll.start();
    }

    bool answered() const { return m_answered; }

private:
    std::function<void(T *)> m_answer;
    QTimer m_poll;
    bool m_answered = false;
};
