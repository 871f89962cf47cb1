// SPDX-License-Identifier: MIT
#include "harness/x11/tool_output.h"

#include <QRegularExpression>
#include <QStringList>

namespace harness {

// Turns the text printed by xdotool, xprop and xwininfo into ids, strings, sizes and one filled-in
// DeskWindow. DescribedWindow draws on the other parsers: XwininfoNumber reads the place,
// PropertyText cuts one property out of xprop's text, and Unquoted, SizeHint or a split at commas
// takes that value apart. No state is kept between calls, so each result depends on the arguments
// alone. A place that cannot be read makes the whole window nullopt, while a missing property only
// leaves its own field as it was.
QString Text(const QByteArray& b) { return QString::fromUtf8(b); }

// A line counts only if all of it, once trimmed, is a decimal number; so "123\n\n" gives just 123,
// and the empty piece after the last newline is dropped.
QList<quint64> Ids(const QByteArray& out) {
    QList<quint64> ids;
    for (const QByteArray& line : out.split('\n')) {
        bool ok = false;
        const quint64 id = line.trimmed().toULongLong(&ok);
        if (ok) ids.append(id);
    }
    return ids;
}

std::optional<QString> PropertyText(const QString& xprop, const QString& name) {
    const QStringList lines = xprop.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(name)) continue;
        // The name must end here: asked for _NET_WM_ICON, a line for _NET_WM_ICON_NAME has '_'
        // next and is passed over. A line no longer than the name yields a null QChar and is
        // passed over too.
        const QChar after = line.size() > name.size() ? line[name.size()] : QChar();
        if (after != QLatin1Char('(') && after != QLatin1Char(':')) continue;
        if (line.contains(QStringLiteral("not found")) || line.contains(QStringLiteral("no such atom")))
            return std::nullopt;
        QString value;
        // The first ") = " closes the type, so the same characters later in a title stay part of
        // the value.
        const qsizetype eq = line.indexOf(QStringLiteral(") = "));
        if (eq >= 0)
            value = line.mid(eq + 4);
        else if (const qsizetype colon = line.indexOf(QStringLiteral("):")); colon >= 0)
            value = line.mid(colon + 2);
        // xprop indents the further lines of a property with a tab; WM_NORMAL_HINTS has its sizes
        // there, and SizeHint finds them in the joined text.
        for (int j = i + 1; j < lines.size() && lines[j].startsWith(QLatin1Char('\t')); ++j)
            value += QLatin1Char('\n') + lines[j].trimmed();
        return value.trimmed();
    }
    return std::nullopt;
}

QString Unquoted(QString s) {
    s = s.trimmed();
    // The length check keeps a lone quote, which both starts and ends the string, from being taken
    // for a pair.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) {
        s = s.mid(1, s.size() - 2);
        s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return s;
}

std::optional<QSize> SizeHint(const QString& hints, const QString& label) {
    // The label goes into the pattern unescaped, so it must hold no regex characters. "minimum
    // size: 640 by 480" gives QSize(640, 480).
    const QRegularExpression re(label + QStringLiteral(": (\\d+) by (\\d+)"));
    const auto m = re.match(hints);
    if (!m.hasMatch()) return std::nullopt;
    return QSize(m.captured(1).toInt(), m.captured(2).toInt());
}

int XwininfoNumber(const QString& text, const QString& label, bool* ok) {
    // Tied to the start of a line, so the same words in the middle of one, as in a window's name,
    // do not match. The minus sign is for windows that reach past the left or top edge.
    const QRegularExpression re(
        QStringLiteral("^\\s*") + QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?\\d+)"),
        QRegularExpression::MultilineOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        *ok = false;
        return 0;
    }
    return m.captured(1).toInt();
}

std::optional<DeskWindow> DescribedWindow(quint64 id, const QString& g, const QString& p) {
    DeskWindow w;
    w.id = id;
    // XwininfoNumber writes this flag only on failure, so it must start true, and one flag can
    // then serve all four reads.
    bool ok = true;
    const int x = XwininfoNumber(g, QStringLiteral("Absolute upper-left X"), &ok);
    const int y = XwininfoNumber(g, QStringLiteral("Absolute upper-left Y"), &ok);
    const int width = XwininfoNumber(g, QStringLiteral("Width"), &ok);
    const int height = XwininfoNumber(g, QStringLiteral("Height"), &ok);
    if (!ok) return std::nullopt;
    w.inner = QRect(x, y, width, height);
    w.viewable = g.contains(QStringLiteral("Map State: IsViewable"));

    w.xprop = p;
    // Read before _NET_WM_NAME because it is the fallback for the title.
    if (auto name = PropertyText(p, QStringLiteral("WM_NAME"))) w.wmName = Unquoted(*name);
    if (auto name = PropertyText(p, QStringLiteral("_NET_WM_NAME")))
        w.title = Unquoted(*name);
    else
        w.title = w.wmName;
    if (auto types = PropertyText(p, QStringLiteral("_NET_WM_WINDOW_TYPE")))
        for (const QString& t : types->split(QLatin1Char(','))) w.types << t.trimmed();
    w.transient = PropertyText(p, QStringLiteral("WM_TRANSIENT_FOR")).has_value();
    if (auto extents = PropertyText(p, QStringLiteral("_NET_FRAME_EXTENTS"))) {
        const QStringList v = extents->split(QLatin1Char(','));
        // xprop's order differs from QMargins' left, top, right, bottom: "1, 1, 24, 5" becomes
        // QMargins(1, 24, 1, 5).
        if (v.size() == 4)  // left, right, top, bottom
            w.frame = QMargins(v[0].trimmed().toInt(), v[2].trimmed().toInt(), v[1].trimmed().toInt(),
                               v[3].trimmed().toInt());
    }
    if (auto hints = PropertyText(p, QStringLiteral("WM_NORMAL_HINTS"))) {
        w.minSize = SizeHint(*hints, QStringLiteral("minimum size"));
        w.maxSize = SizeHint(*hints, QStringLiteral("maximum size"));
    }
    if (auto actions = PropertyText(p, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")))
        for (QString a : actions->split(QLatin1Char(',')))
            w.allowedActions << a.trimmed().remove(QStringLiteral("_NET_WM_ACTION_"));
    // A window with no state set can still have the property with an empty value; skipping empty
    // parts keeps an empty name out of the list.
    if (auto states = PropertyText(p, QStringLiteral("_NET_WM_STATE")))
        for (QString s : states->split(QLatin1Char(','), Qt::SkipEmptyParts))
            w.states << s.trimmed().remove(QStringLiteral("_NET_WM_STATE_"));
    if (auto motif = PropertyText(p, QStringLiteral("_MOTIF_WM_HINTS"))) {
        for (const QString& word : motif->split(QLatin1Char(','))) {
            bool good = false;
            // Base 0 takes both "0x2" and "0". A word that is no number is left out, which moves
            // the later ones up a place.
            const quint32 v = word.trimmed().toUInt(&good, 0);
            if (good) w.motifHints << v;
        }
    }
    return w;
}

}  // namespace harness
