// SPDX-License-Identifier: MIT
#pragma once
// What the X tools print, read: window ids from xdotool, properties from
// xprop, numbers from xwininfo. For every desk that looks at X windows.
#include <optional>

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include "harness/field.h"

namespace harness {

QString Text(const QByteArray& b);
// The window ids xdotool printed, one a line.
QList<quint64> Ids(const QByteArray& out);
// The value after "name(TYPE) = " or "name(TYPE): " on xprop's line for a
// property, continuation lines included; nullopt when the window lacks it.
std::optional<QString> PropertyText(const QString& xprop, const QString& name);
// A string property's value without its quotes and escapes.
QString Unquoted(QString s);
// "label: W by H" of xprop's WM_NORMAL_HINTS.
std::optional<QSize> SizeHint(const QString& hints, const QString& label);
// The number after "label:" in xwininfo's text; *ok false when it is missing.
int XwininfoNumber(const QString& text, const QString& label, bool* ok);
// The window `id` as `xwininfo -id` and `xprop -id` described it: its
// place, title, type, frame, hints, actions and states; nullopt when
// xwininfo left out its place.
std::optional<DeskWindow> DescribedWindow(quint64 id, const QString& xwininfo, const QString& xprop);

}  // namespace harness
