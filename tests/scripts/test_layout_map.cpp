// SPDX-License-Identifier: MIT
// docs/layout.md as the map of the tree it says it is: every source file
// and folder of the game, the harness and the tests' support named on it,
// every path it names there, and every include keeping the rules its
// tables state. A name counts where the page puts it in `code`; `name.*`
// stands for the .h and the .cpp of that name, and a name without a folder
// for every file of that name.
#include <QtTest>

#include <algorithm>
#include <optional>

namespace {

const QString kSource = QStringLiteral(TUMBLEWICK_SOURCE_DIR);
const QString kBuild = QStringLiteral(TUMBLEWICK_BUILD_DIR);
const QString kPage = QStringLiteral("docs/layout.md");

QString Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The page's lines outside its code blocks: the picture is drawn, not read.
QStringList ProseLines(const QString& page) {
    QStringList lines;
    bool inCode = false;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("```"))) {
            inCode = !inCode;
            continue;
        }
        if (!inCode) lines << line;
    }
    return lines;
}

QStringList CodeSpans(const QString& text) {
    QStringList spans;
    static const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    for (auto it = span.globalMatch(text); it.hasNext();) spans << it.next().captured(1).trimmed();
    return spans;
}

// The cells of each row of the first table after the heading `heading`.
QList<QStringList> TableUnder(const QStringList& lines, const QString& heading) {
    QList<QStringList> rows;
    const qsizetype at = lines.indexOf(heading);
    if (at < 0) return rows;
    bool inTable = false;
    for (qsizetype i = at + 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(QLatin1Char('|'))) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        QStringList cells = line.mid(1, line.size() - 2).split(QLatin1Char('|'));
        for (QString& cell : cells) cell = cell.trimmed();
        if (cells.value(0).startsWith(QStringLiteral("---"))) continue;
        rows << cells;
    }
    if (!rows.isEmpty()) rows.removeFirst();  // the header
    return rows;
}

// A name the page gives as a path: with a folder, or a file's extension,
// or `.*`; not a resource (:/...), an option, a number or a placeholder.
bool LooksLikePath(const QString& name) {
    static const QRegularExpression path(QStringLiteral("^[A-Za-z_.][A-Za-z0-9_.+*/-]*$"));
    static const QRegularExpression extension(
        QStringLiteral("\\.(h|cpp|c|py|in|md|grid|cmake|json|png|bmp|txt|6|\\*)$"));
    return path.match(name).hasMatch() && (name.contains(QLatin1Char('/')) || extension.match(name).hasMatch());
}

// Whether the page's name `name` stands for the path `path` (relative to
// the tree, folders ending with a slash).
bool Names(QString name, const QString& path) {
    if (name.startsWith(QStringLiteral("./"))) name = name.mid(2);
    // A folder may be named without its slash (`src/host`).
    if (path.endsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('/')) && !name.contains(QLatin1Char('.')))
        name += QLatin1Char('/');
    QString pattern = QRegularExpression::escape(name);
    pattern.replace(QStringLiteral("\\.\\*"), QStringLiteral("\\.(h|cpp)"));
    pattern.replace(QStringLiteral("\\*"), QStringLiteral("[^/]*"));
    if (name.endsWith(QLatin1Char('/')) != path.endsWith(QLatin1Char('/'))) return false;
    return QRegularExpression(QStringLiteral("(^|/)") + pattern + QLatin1Char('$')).match(path).hasMatch();
}

// Every file and folder below `root`/`top`, relative to root, folders
// ending with a slash; build trees left out.
QStringList PathsUnder(const QString& root, const QString& top = {}) {
    QStringList paths;
    const QDir base(root);
    QDirIterator it(top.isEmpty() ? root : base.filePath(top),
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString path = base.relativeFilePath(info.filePath());
        if (path == QStringLiteral(".git") || path.startsWith(QStringLiteral(".git/")) ||
            path.startsWith(QStringLiteral("build")))
            continue;
        if (info.isDir()) path += QLatin1Char('/');
        paths << path;
    }
    return paths;
}

// The game's, the harness's and the tests' support's own sources and
// folders: what the page must name.
QStringList SourcesToName() {
    QStringList wanted;
    for (const QString& top :
         {QStringLiteral("src"), QStringLiteral("tests/harness"), QStringLiteral("tests/support")}) {
        wanted << top + QLatin1Char('/');
        for (const QString& path : PathsUnder(kSource, top))
            if (!path.endsWith(QStringLiteral("CMakeLists.txt"))) wanted << path;
    }
    return wanted;
}

// What a file may include, as a row of the page says it.
struct Rule {
    QString folder;        // what the rule is for
    QStringList allowed;   // folders (and files) of the tree
    QStringList excluded;  // below those, what it may not
    bool qt = false;
    bool xcb = false;
};

// A "may include" cell: names in code, those after "not" excluded (to the
// cell's end or the closing parenthesis), and the words Qt and libxcb.
Rule RuleOf(const QString& folder, const QString& cell) {
    Rule rule{.folder = folder};
    static const QRegularExpression word(QStringLiteral("`([^`]+)`|\\bnot\\b|\\)|\\bQt\\b|\\blibxcb\\b"));
    bool negated = false;
    for (auto it = word.globalMatch(cell); it.hasNext();) {
        const auto m = it.next();
        const QString w = m.captured(0);
        if (w == QStringLiteral("not")) {
            negated = true;
        } else if (w == QStringLiteral(")")) {
            negated = false;
        } else if (w == QStringLiteral("Qt")) {
            rule.qt = true;
        } else if (w == QStringLiteral("libxcb")) {
            rule.xcb = true;
        } else {
            QString name = m.captured(1);
            if (!name.endsWith(QLatin1Char('/')) && QFileInfo(QDir(kSource).filePath(name)).isDir())
                name += QLatin1Char('/');
            (negated ? rule.excluded : rule.allowed) << name;
        }
    }
    return rule;
}

bool Under(const QString& path, const QString& folderOrFile) {
    return folderOrFile.endsWith(QLatin1Char('/')) ? path.startsWith(folderOrFile) : path == folderOrFile;
}

// The tree's file a quoted include means: beside the includer, or below
// src/, tests/ or bench/, the include roots. Empty for one the build makes.
QString Resolve(const QString& includer, const QString& include) {
    const QDir source(kSource);
    for (const QString& root :
         {QFileInfo(includer).path(), QStringLiteral("src"), QStringLiteral("tests"), QStringLiteral("bench")}) {
        const QString candidate = QDir::cleanPath(root + QLatin1Char('/') + include);
        if (QFileInfo(source.filePath(candidate)).isFile()) return candidate;
    }
    return {};
}

struct Include {
    QString header;
    int line = 0;
    bool quoted = false;
};

QList<Include> IncludesOf(const QString& path) {
    QList<Include> includes;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"));
    const QStringList lines = Read(QDir(kSource).filePath(path)).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (const auto m = include.match(lines[i]); m.hasMatch())
            includes << Include{m.captured(2), int(i + 1), m.captured(1) == QStringLiteral("\"")};
    return includes;
}

// The part of the Qt backend a path is in ("widgets/"), if it is in one.
std::optional<QString> QtPart(const QString& path) {
    static const QString qt = QStringLiteral("src/host/qt/");
    if (!path.startsWith(qt) || path.indexOf(QLatin1Char('/'), qt.size()) < 0) return std::nullopt;
    return path.mid(qt.size(), path.indexOf(QLatin1Char('/'), qt.size()) - qt.size() + 1);
}

}  // namespace

class LayoutMapTest : public QObject {
    Q_OBJECT

    QString page_;
    QStringList lines_;
    QStringList names_;

private slots:
    void initTestCase() {
        page_ = Read(QDir(kSource).filePath(kPage));
        QVERIFY2(!page_.isEmpty(), qPrintable(kPage + QStringLiteral(" is not there")));
        lines_ = ProseLines(page_);
        names_ = CodeSpans(lines_.join(QLatin1Char('\n')));
    }

    void everySourceIsNamed() {
        const QStringList wanted = SourcesToName();
        QVERIFY2(wanted.size() > 100, qPrintable(QStringLiteral("only %1 sources found").arg(wanted.size())));
        QStringList unnamed;
        for (const QString& path : wanted)
            if (std::none_of(names_.begin(), names_.end(), [&](const QString& n) { return Names(n, path); }))
                unnamed << path;
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(kPage + QStringLiteral(" names nowhere:\n") + unnamed.join(QLatin1Char('\n'))));
    }

    void everyNamedPathIsThere() {
        // What the build makes (project.h, the pictures, tumblewick.6) is
        // in the build tree.
        const QStringList there = PathsUnder(kSource) + PathsUnder(kBuild);
        QStringList missing;
        int paths = 0;
        for (const QString& name : names_) {
            if (!LooksLikePath(name)) continue;
            ++paths;
            if (std::none_of(there.begin(), there.end(), [&](const QString& p) { return Names(name, p); }) &&
                !missing.contains(name))
                missing << name;
        }
        QVERIFY2(paths > 100, qPrintable(QStringLiteral("only %1 paths read off the page").arg(paths)));
        QVERIFY2(missing.isEmpty(),
                 qPrintable(kPage + QStringLiteral(" names what is not there:\n") + missing.join(QLatin1Char('\n'))));
    }

    void includesKeepThePagesRules() {
        QList<Rule> rules;
        for (const QStringList& row : TableUnder(lines_, QStringLiteral("## Folders"))) {
            const QStringList folder = CodeSpans(row.value(0));
            if (!folder.isEmpty() && row.size() >= 3) rules << RuleOf(folder.first(), row.value(2));
        }
        QVERIFY2(rules.size() >= 8, "the folders' table gave no rules");
        // Most specific first: a file goes by the row of its own folder.
        std::sort(rules.begin(), rules.end(),
                  [](const Rule& a, const Rule& b) { return a.folder.size() > b.folder.size(); });

        QMap<QString, QStringList> partMayInclude;
        for (const QStringList& row : TableUnder(lines_, QStringLiteral("## The Qt backend"))) {
            const QStringList part = CodeSpans(row.value(0));
            if (!part.isEmpty() && row.size() >= 3) partMayInclude[part.first()] = CodeSpans(row.value(2));
        }
        QVERIFY2(partMayInclude.size() >= 5, "the Qt backend's table gave no parts");

        QStringList broken;
        int checked = 0;
        for (const QString& path : PathsUnder(kSource)) {
            if (!path.endsWith(QStringLiteral(".h")) && !path.endsWith(QStringLiteral(".cpp"))) continue;
            const auto rule =
                std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return Under(path, r.folder); });
            if (rule == rules.end()) continue;
            for (const Include& inc : IncludesOf(path)) {
                const QString at = QStringLiteral("%1:%2: %3").arg(path).arg(inc.line).arg(inc.header);
                if (!inc.quoted) {
                    const bool qt = inc.header.startsWith(QLatin1Char('Q'));
                    const bool xcb = inc.header.startsWith(QStringLiteral("xcb/"));
                    if ((qt && !rule->qt) || (xcb && !rule->xcb))
                        broken << at + QStringLiteral(" (") + rule->folder + QStringLiteral(" may not)");
                    continue;
                }
                const QString header = Resolve(path, inc.header);
                if (header.isEmpty()) continue;  // made by the build
                ++checked;
                const bool own = QFileInfo(header).path() == QFileInfo(path).path();
                const auto in = [&](const QStringList& list) {
                    return std::any_of(list.begin(), list.end(), [&](const QString& f) { return Under(header, f); });
                };
                if (!own && (!in(rule->allowed) || in(rule->excluded)))
                    broken << at + QStringLiteral(" (") + rule->folder + QStringLiteral(" may not)");
                const auto from = QtPart(path);
                const auto to = QtPart(header);
                if (from && to && *from != *to && !partMayInclude.value(*from).contains(*to))
                    broken << at + QStringLiteral(" (") + *from + QStringLiteral(" may not include ") + *to +
                                  QLatin1Char(')');
            }
        }
        QVERIFY2(checked > 200, qPrintable(QStringLiteral("only %1 includes checked").arg(checked)));
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("includes against ") + kPage + QStringLiteral(":\n") +
                                              broken.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(LayoutMapTest)
#include "test_layout_map.moc"
