#pragma once
// What both control tests share: the messages the controls showed, recorded
// through the hook the program normally points at its dialog seam, and the
// user's locale pinned per case.
#include "ControlDialogs.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace controls_test {

struct ShownMessage {
    QString title;
    QString text;
    ControlDialogs::Icon icon;
};

inline std::vector<ShownMessage> &shownMessages()
{
    static std::vector<ShownMessage> shown;
    return shown;
}

inline void recordMessage(QWidget *, const QString &text, const QString &title, ControlDialogs::Icon icon)
{
    shownMessages().push_back({title, text, icon});
}

// Installs the recorder for one test and puts the previous hook back.
class RecordedMessages {
public:
    RecordedMessages() : previous_(ControlDialogs::messageHook())
    {
        shownMessages().clear();
        ControlDialogs::setMessageHook(&recordMessage);
    }
    ~RecordedMessages() { ControlDialogs::setMessageHook(previous_); }
    RecordedMessages(const RecordedMessages &) = delete;
    RecordedMessages &operator=(const RecordedMessages &) = delete;

private:
    ControlDialogs::MessageHook previous_;
};

// The user's locale for one test; the controls read QLocale().
class PinnedLocale {
public:
    explicit PinnedLocale(const QLocale &locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~PinnedLocale() { QLocale::setDefault(previous_); }
    PinnedLocale(const PinnedLocale &) = delete;
    PinnedLocale &operator=(const PinnedLocale &) = delete;

private:
    QLocale previous_;
};

// "." or "," as the user's decimal separator.
inline QLocale localeWithSeparator(const std::string &separator)
{
    return separator == "," ? QLocale(QLocale::Romanian, QLocale::Romania)
                            : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace controls_test
