// SPDX-License-Identifier: MIT
// The tree as a newcomer reads it: the C++ in the style .clang-format
// describes, and every link between the README and the docs pages leading
// somewhere.
#include <QtTest>

#include "support/skip_without.h"

namespace {

const QString kSource = QStringLiteral(TUMBLEWICK_SOURCE_DIR);

// The project's own C++ files, wherever they sit in the tree.
QStringList CppFiles() {
    QStringList files;
    for (const char* top : {"src", "tests", "bench", "assets", "desktop"}) {
        QDirIterator it(kSource + QLatin1Char('/') + QLatin1String(top),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    files.sort();
    return files;
}

// A heading as GitHub makes it an anchor: lower case, punctuation dropped,
// blanks turned to dashes.
QString Anchor(QString heading) {
    // Lower case has to come first, as the pattern below drops capitals. Blanks outlive it and
    // each becomes its own dash: "Build & Run" turns into "build  run", then "build--run".
    heading = heading.toLower();
    heading.remove(QRegularExpression(QStringLiteral("[^a-z0-9 _-]")));
    heading.replace(QLatin1Char(' '), QLatin1Char('-'));
    return heading;
}

QStringList AnchorsOf(const QString& path) {
    QFile file(path);
    // A page that cannot be read has no anchors, so a link to a heading in it is reported as
    // broken.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList anchors;
    bool inCode = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // A fence line flips the state, so a shell comment such as "# build it" inside a code
        // block is not taken for a heading.
        if (line.startsWith(QStringLiteral("```"))) inCode = !inCode;
        if (inCode) continue;
        static const QRegularExpression heading(QStringLiteral("^#+ (.*)$"));
        const auto m = heading.match(line);
        // Trimmed first, or a blank at the end of the heading would become a dash in the anchor.
        if (m.hasMatch()) anchors << Anchor(m.captured(1).trimmed());
    }
    return anchors;
}

}  // namespace

class TreeTidyTest : public QObject {
    Q_OBJECT

private slots:
    void cppFollowsTheTreesStyle() {
        SKIP_WITHOUT(QStandardPaths::findExecutable(QStringLiteral("clang-format")).isEmpty()
                         ? QStringList{QStringLiteral("clang-format")}
                         : QStringList{});
        const QStringList files = CppFiles();
        QVERIFY2(files.size() > 50, qPrintable(QStringLiteral("only %1 C++ files found").arg(files.size())));
        QProcess format;
        format.setWorkingDirectory(kSource);
        // With --dry-run no file is rewritten, and --Werror turns a style difference into a
        // failing exit status, which the check below relies on.
        format.start(
            QStringLiteral("clang-format"),
            QStringList{QStringLiteral("--dry-run"), QStringLiteral("--Werror"), QStringLiteral("--style=file")} +
                files);
        QVERIFY(format.waitForFinished(120000));
        const QByteArray said = format.readAllStandardError();
        QVERIFY2(
            format.exitStatus() == QProcess::NormalExit && format.exitCode() == 0,
            qPrintable(QStringLiteral("not in the tree's style (git ls-files '*.cpp' '*.h' | xargs clang-format -i "
                                      "formats them):\n") +
                       QString::fromLocal8Bit(said.left(3000))));
    }

    void docsLinksLeadSomewhere() {
        QStringList pages{kSource + QStringLiteral("/README.md"), kSource + QStringLiteral("/bench/README.md")};
        // Only pages directly in docs are listed; entryList does not go into subfolders.
        for (const QString& name :
             QDir(kSource + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files))
            pages << kSource + QStringLiteral("/docs/") + name;
        QStringList broken;
        int links = 0;
        // Captures what stands between "](" and ")", provided it holds no blank.
        static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
        for (const QString& page : pages) {
            QFile file(page);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = link.globalMatch(text); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"))) continue;
                ++links;
                // "guide.md#keys" splits into the path "guide.md" and the anchor "keys"; "#keys"
                // leaves the path empty, which means the page itself.
                const QString path = target.section(QLatin1Char('#'), 0, 0);
                const QString anchor =
                    target.contains(QLatin1Char('#')) ? target.section(QLatin1Char('#'), 1) : QString();
                // A relative path counts from the folder of the page that holds the link, not from
                // the root of the tree.
                const QString file = path.isEmpty() ? page : QFileInfo(page).dir().filePath(path);
                if (!QFileInfo::exists(file)) {
                    // Broken links are collected, not failed on at once, so one run names them
                    // all.
                    broken << QDir(kSource).relativeFilePath(page) + QStringLiteral(": no ") + target;
                } else if (!anchor.isEmpty() && !AnchorsOf(file).contains(anchor)) {
                    broken << QDir(kSource).relativeFilePath(page) + QStringLiteral(": no heading for ") + target;
                }
            }
        }
        QVERIFY2(links > 10, qPrintable(QStringLiteral("only %1 links found").arg(links)));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TreeTidyTest)
#include "test_tree_tidy.moc"
