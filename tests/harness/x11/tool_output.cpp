// SPDX-License-Identifier: MIT
#include "harness/x11/tool_output.h"

#include <QRegularExpression>
#include <QStringList>

namespace harness {

QString Text(const QByteArray& b) { return QString::fromUtf8(b); }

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
        const QChar after = line.size() > name.size() ? line[name.size()] : QChar();
        if (after != QLatin1Char('(') && after != QLatin1Char(':')) continue;
        if (line.contains(QStringLiteral("not found")) || line.contains(QStringLiteral("no such atom")))
            return std::nullopt;
        QString value;
        const qsizetype eq = line.indexOf(QStringLiteral(") = "));
        if (eq >= 0)
            value = line.mid(eq + 4);
        else if (const qsizetype colon = line.indexOf(QStringLiteral("):")); colon >= 0)
            value = line.mid(colon + 2);
        for (int j = i + 1; j < lines.size() && lines[j].startsWith(QLatin1Char('\t')); ++j)
            value += QLatin1Char('\n') + lines[j].trimmed();
        return value.trimmed();
    }
    return std::nullopt;
}

QString Unquoted(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) {
        s = s.mid(1, s.size() - 2);
        s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return s;
}

std::optional<QSize> SizeHint(const QString& hints, const QString& label) {
    const QRegularExpression re(label + QStringLiteral(": (\\d+) by (\\d+)"));
    const auto m = re.match(hints);
    if (!m.hasMatch()) return std::nullopt;
    return QSize(m.captured(1).toInt(), m.captured(2).toInt());
}

int XwininfoNumber(const QString& text, const QString& label, bool* ok) {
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

}  // namespace harness
