// SPDX-License-Identifier: MIT
#include "harness/gnome/remote_desktop.h"

#include <QHash>
#include <QPoint>

#include "harness/tools.h"

namespace harness {

namespace {

// Turns key names and screen points into one-line text orders for the helper process that holds
// the session. Start has to succeed first, because Press, Type and Click all send their orders
// through helper_. Type goes through Press, which looks the name up before sending, so an unknown
// key fails without an order for it.
constexpr int kLeftButton = 0x110;  // evdev's BTN_LEFT

}  // namespace

std::optional<quint32> Keysym(const QString& name) {
    static const QHash<QString, quint32> named{
        {QStringLiteral("Left"), 0xff51},    {QStringLiteral("Up"), 0xff52},     {QStringLiteral("Right"), 0xff53},
        {QStringLiteral("Down"), 0xff54},    {QStringLiteral("Return"), 0xff0d}, {QStringLiteral("Escape"), 0xff1b},
        {QStringLiteral("Tab"), 0xff09},     {QStringLiteral("space"), 0x20},    {QStringLiteral("shift"), 0xffe1},
        {QStringLiteral("Shift_L"), 0xffe1}, {QStringLiteral("ctrl"), 0xffe3},   {QStringLiteral("alt"), 0xffe9},
        {QStringLiteral("Alt_L"), 0xffe9},   {QStringLiteral("super"), 0xffeb}};
    if (const auto found = named.find(name); found != named.end()) return *found;
    // A single printable ASCII character is its own keysym, so "p" gives 0x70; a lone "F" ends
    // here too, as the letter.
    if (name.size() == 1 && name[0].unicode() >= 0x20 && name[0].unicode() < 0x7f) return name[0].unicode();
    if (name.size() >= 2 && name[0] == QLatin1Char('F')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        // F1 to F12 are consecutive from 0xffbe: F4 gives 0xffbe + 3 = 0xffc1. F13 falls through
        // to nullopt.
        if (ok && n >= 1 && n <= 12) return 0xffbe + quint32(n - 1);
    }
    return std::nullopt;
}

bool RemoteDesktop::Start(const QStringList& command, const QProcessEnvironment& env, QString* error) {
    return helper_.Start(command, env, 20000, error) && Press(QStringLiteral("shift"), true, error) &&
           Press(QStringLiteral("shift"), false, error);
}

bool RemoteDesktop::Order(const QString& line, QString* error) { return helper_.Order(line, error); }

bool RemoteDesktop::Press(const QString& key, bool down, QString* error) {
    const auto sym = Keysym(key);
    if (!sym) {
        if (error) *error = QStringLiteral("no keysym known for the key ") + key;
        return false;
    }
    return Order(QStringLiteral("key 0x%1 %2").arg(*sym, 0, 16).arg(down ? 1 : 0), error);
}

bool RemoteDesktop::Type(const QStringList& keys, int gapMs, QString* error) {
    for (int i = 0; i < keys.size(); ++i) {
        // The condition never holds, so this waits out the whole gap; the first key goes without
        // one.
        if (i > 0) WaitFor([] { return false; }, gapMs, 10);
        const QStringList chord = keys[i].split(QLatin1Char('+'));
        for (const QString& key : chord)
            if (!Press(key, true, error)) return false;
        // Released in reverse, so a modifier outlasts its key: alt+F4 goes alt down, F4 down, F4
        // up, alt up.
        for (qsizetype k = chord.size() - 1; k >= 0; --k)
            if (!Press(chord[k], false, error)) return false;
    }
    return true;
}

bool RemoteDesktop::Click(QPoint at, QString* error) {
    // Moves are relative, so the oversized one pins the pointer at 0,0 and the next offset equals
    // the target's coordinates.
    return Order(QStringLiteral("move -100000 -100000"), error) &&
           Order(QStringLiteral("move %1 %2").arg(at.x()).arg(at.y()), error) &&
           Order(QStringLiteral("button %1 1").arg(kLeftButton), error) &&
           Order(QStringLiteral("button %1 0").arg(kLeftButton), error);
}

}  // namespace harness
