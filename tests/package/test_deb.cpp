// SPDX-License-Identifier: MIT
// The Debian package as a user gets it: built by `cmake --workflow --preset
// package` from a fresh clone (by package.umask_builds), checked by lintian, unpacked
// with dpkg-deb into a folder of its own, and every file a desktop needs
// checked there by the desktop's own validators. Then the program the menu
// entry names answers --version and --help with no display, and under X
// opens its window with the entry's WM_CLASS and plays a lost round.
#include <QtTest>

#include "support/skip_without.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "build_tree.h"
#include "lost_round.h"
#include "umask_build.h"

using namespace harness;
using namespace packagetest;

namespace {

const QString kAppId = QStringLiteral(TUMBLEWICK_APP_ID);

// Starts from the session's environment and takes out both display variables, so that the program
// finds neither an X server nor a Wayland one. QT_QPA_PLATFORM goes too, or a value set by the
// caller, such as offscreen, could let a program that does need a display start all the same.
QProcessEnvironment NoDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    return env;
}

// A file that cannot be opened and an empty one look the same here, an empty array, so callers
// check what they got: initTestCase by the keys it found, gzipKeepsNoNameOrTime by the size.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The man's colours as the build drew him, and his extent on the background.
struct ManColours {
    QSet<QRgb> colours;
    // The smallest rectangle holding every pixel that is not background; a null rectangle if there
    // is none.
    QRect extent;
};
// The top left pixel is taken as the background, so the picture must not be empty and the man must
// not cover that corner.
ManColours ReadMan(const QImage& man) {
    ManColours m;
    const QRgb background = man.pixel(0, 0);
    for (int y = 0; y < man.height(); ++y)
        for (int x = 0; x < man.width(); ++x)
            if (man.pixel(x, y) != background) {
                // The alpha is forced to ff because the icon tests look up whole QRgb values with
                // alpha 255: 0x00102030 is kept as 0xff102030.
                m.colours << (man.pixel(x, y) | 0xff000000u);
                // Uniting with a null rectangle gives the other one, so the first pixel needs no
                // special case. Pixels at 3,5 and 7,6 give an extent at 3,5 of 5 by 2.
                m.extent |= QRect(x, y, 1, 1);
            }
    return m;
}

}  // namespace

// initTestCase fills deb_, root_, entry_ and pictures_ once and starts the desk; the tests after
// it only read those members, so they do not depend on each other's order. Qt Test runs none of
// them if initTestCase fails or skips. A slot whose name ends in _data supplies the rows for the
// slot of the same name without that ending, which then runs once for each row.
class DebTest : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QString deb_;
    QString root_;                  // the package unpacked
    QMap<QString, QString> entry_;  // the desktop entry's [Desktop Entry] keys
    X11Desk desk_;
    Pictures pictures_;

    // Takes paths without a leading slash, as the data rows give them.
    QString Unpacked(const QString& path) const { return root_ + QLatin1Char('/') + path; }

    // The program Exec names, found in the unpacked tree along the PATH a
    // desktop session has.
    QString ExecProgram(QString* why) const {
        // Only the first word is the program, and whatever follows it is dropped: "tumblewick %U"
        // gives "tumblewick".
        const QStringList words = entry_.value(QStringLiteral("Exec")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            *why = QStringLiteral("the desktop entry has no Exec");
            return {};
        }
        const QString name = words.first();
        // An absolute path brings its own slash, so it is joined to root_ directly. It is not
        // checked here; a missing file shows when the caller runs it.
        if (name.startsWith(QLatin1Char('/'))) return root_ + name;
        // The first folder holding an executable of that name wins, as along a PATH. The folders
        // are relative because they are looked up under root_, not on the machine running the
        // test: a program installed there must not stand in for the packaged one.
        for (const char* dir : {"usr/local/bin", "usr/bin", "bin", "usr/local/games", "usr/games"}) {
            const QString candidate = Unpacked(QString::fromLatin1(dir) + QLatin1Char('/') + name);
            if (QFileInfo(candidate).isExecutable()) return candidate;
        }
        *why = QStringLiteral("Exec names %1, which is on no PATH folder of the package").arg(name);
        return {};
    }

private slots:
    // The cheap checks come first: missing tools skip the whole test before any package is looked
    // for or unpacked. The names of missing programs and of missing desk tools are joined, so one
    // message reports both.
    void initTestCase() {
        SKIP_WITHOUT(MissingPrograms({QStringLiteral("dpkg-deb"), QStringLiteral("lintian"),
                                      QStringLiteral("desktop-file-validate"), QStringLiteral("appstreamcli"),
                                      QStringLiteral("man"), QStringLiteral("file"), QStringLiteral("readelf")}) +
                     desk_.MissingTools());
        QVERIFY2(work_.isValid(), qPrintable(work_.errorString()));
        // The package as `cmake --workflow --preset package` makes it in a
        // fresh clone: package.umask_builds made it, and checked its name,
        // modes and times, and that a build under another umask gives the
        // same bytes; this one was built under umask 002.
        const BuiltPackage built = PackageFromUmaskBuilds(QStringLiteral("002"));
        // If the package was not built because that build was skipped, this test skips as well;
        // only an error counts as a failure.
        if (!built.skipped.isEmpty()) QSKIP(qPrintable(built.skipped));
        QVERIFY2(built.error.isEmpty(), qPrintable(built.error));
        deb_ = built.deb;

        // The folder does not exist yet; dpkg-deb makes it. With -x it extracts the package's
        // files alone: nothing is installed, no maintainer script runs, and root's rights are not
        // needed.
        root_ = work_.filePath(QStringLiteral("root"));
        const ToolResult unpacked = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_},
                                            QProcessEnvironment::systemEnvironment(), 60000);
        QVERIFY2(unpacked.ok(), qPrintable(QStringLiteral("dpkg-deb -x: ") + unpacked.describe()));

        // The entry's own group, read as the desktop reads it (';' is no comment there).
        bool inEntry = false;
        // A missing file reads as a single empty line, which leaves entry_ empty for the check
        // after the loop to report.
        for (const QByteArray& raw :
             ReadAll(Unpacked(QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId))).split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            // Each group header switches inEntry on or off, so the Exec of a later [Desktop Action
            // ...] group cannot replace the entry's own. A key ends at the first '=', and later
            // ones belong to the value: "Name=A=B" is stored as Name with the value "A=B".
            if (line.startsWith(QLatin1Char('[')))
                inEntry = line == QStringLiteral("[Desktop Entry]");
            else if (inEntry && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
                entry_[line.section(QLatin1Char('='), 0, 0).trimmed()] = line.section(QLatin1Char('='), 1).trimmed();
        }
        QVERIFY2(!entry_.isEmpty(), "the package has no desktop entry named after the application id");
        // The desk comes last, so faults in the package itself are reported even where no desk can
        // start. It is still needed before the icon tests, which compare against pictures_.man.
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void lintianFindsNoError() {
        // A display limit of 0 means no limit; otherwise lintian cuts off a tag that occurs many
        // times, and the failure message would be incomplete.
        const ToolResult r = RunLintian({QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb_},
                                        work_.filePath(QStringLiteral("lintian-tmp")));
        // Only that lintian ran to its end is checked at first. Its exit code waits until the
        // error lines are collected, so that a failure lists them and not just a number.
        QVERIFY2(r.finished, qPrintable(r.describe()));
        QStringList errors;
        for (const QByteArray& line : r.out.split('\n')) {
            // Only lines marked E: fail the test; warnings and lesser notes go to the log.
            if (line.startsWith("E: "))
                errors << QString::fromLocal8Bit(line);
            else if (!line.trimmed().isEmpty())
                qInfo("lintian: %s", line.constData());
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        // lintian exits 0 only when it found no error either.
        QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("lintian: ") + r.describe()));
    }

    void controlFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("Package") << "Package"
                                 << "^tumblewick$";
        // The version is escaped because a bare dot matches any character: unescaped, 1.2 would
        // also accept 1x2.
        QTest::newRow("Version, the project's")
            << "Version" << QStringLiteral("^%1$").arg(QRegularExpression::escape(Version()));
        QTest::newRow("Section") << "Section"
                                 << "^games$";
        // The two alternatives allow either order of the libraries. "libc6 (>= 2.34),
        // libqt6widgets6 (>= 6.4.2)" matches the second. Both need a minimum version on each
        // library.
        QTest::newRow("Depends, from shlibdeps")
            << "Depends"
            << "libqt6widgets6 \\(>= [0-9.]+\\).*libc6 \\(>= |libc6 \\(>= .*libqt6widgets6 \\(>= ";
        // Anchored on the commas, so a longer package name containing this one does not count. It
        // also has to stand without a version.
        QTest::newRow("Depends, the platform plugins") << "Depends"
                                                       << "(^|, )qt6-qpa-plugins(,|$)";
        // A synopsis beginning with a lower-case letter, then at least four lines of long text:
        // three or more that end in a newline, and a last one. Each begins with one space and then
        // something visible.
        QTest::newRow("Description, with a long part") << "Description"
                                                       << "^[a-z].+\\n( \\S.*\\n){3,} \\S.*$";
    }

    void controlFields() {
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        // Asked for a single field, dpkg-deb prints the value without the field's name, so a
        // pattern can anchor at the start of the value.
        const ToolResult r = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb_, field},
                                     QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.ok(), qPrintable(r.describe()));
        const QString value = QString::fromUtf8(r.out).trimmed();
        QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(field + QStringLiteral(": ") + value));
    }

    void filesInPlace_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("the game") << "usr/games/tumblewick";
        QTest::newRow("a lost-round picture") << "usr/share/games/tumblewick/dancing.bmp";
        QTest::newRow("the other one") << "usr/share/games/tumblewick/dancing2.bmp";
        QTest::newRow("desktop entry") << QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId);
        QTest::newRow("metainfo") << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kAppId);
        QTest::newRow("manual page") << "usr/share/man/man6/tumblewick.6.gz";
        QTest::newRow("copyright") << "usr/share/doc/tumblewick/copyright";
        QTest::newRow("changelog") << "usr/share/doc/tumblewick/changelog.gz";
    }

    void filesInPlace() {
        QFETCH(QString, path);
        const QFileInfo info(Unpacked(path));
        QVERIFY2(info.isFile() && info.size() > 0, qPrintable(QStringLiteral("missing or empty: /") + path));
    }

    void binaryStrippedAndHardened_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("pattern");
        // For a binary with its symbols, file says "not stripped", which also contains the word;
        // the lookbehind rejects that.
        QTest::newRow("stripped") << "file" << QStringList{QStringLiteral("-b")} << "(?<!not )\\bstripped\\b";
        QTest::newRow("position independent") << "file" << QStringList{QStringLiteral("-b")} << "pie executable";
        QTest::newRow("bind now") << "readelf" << QStringList{QStringLiteral("-d")} << "\\(FLAGS\\)\\s+BIND_NOW";
        // Together with the row before it: the segment is made read-only after relocation, and
        // binding everything at start lets the table of function addresses be covered as well.
        QTest::newRow("read-only relocations") << "readelf" << QStringList{QStringLiteral("-lW")} << "GNU_RELRO";
        // The symbol is imported only if at least one function was compiled with a stack check. -W
        // stops readelf from shortening long names, which the patterns need whole.
        QTest::newRow("stack protector") << "readelf" << QStringList{QStringLiteral("--dyn-syms"), QStringLiteral("-W")}
                                         << "__stack_chk_fail";
        QTest::newRow("fortified functions")
            << "readelf" << QStringList{QStringLiteral("--dyn-syms"), QStringLiteral("-W")} << "__[a-z]+_chk@";
    }

    void binaryStrippedAndHardened() {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        QFETCH(QString, pattern);
        const ToolResult r = RunTool(tool, args << Unpacked(QStringLiteral("usr/games/tumblewick")),
                                     QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.ok(), qPrintable(r.describe()));
        QVERIFY2(QRegularExpression(pattern).match(QString::fromLocal8Bit(r.out)).hasMatch(),
                 qPrintable(tool + QStringLiteral(" shows no ") + pattern + QStringLiteral(":\n") +
                            QString::fromLocal8Bit(r.out.left(1500))));
    }

    void validatorsPass_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path");
        QTest::newRow("desktop-file-validate") << "desktop-file-validate" << QStringList{}
                                               << QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId);
        // Without --no-net the result would depend on the network, since appstreamcli would try to
        // reach the links in the metainfo.
        QTest::newRow("appstreamcli validate")
            << "appstreamcli" << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net")}
            << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kAppId);
        // -l makes man treat the argument as a file, not as the name of a page to search for in
        // the installed manuals.
        QTest::newRow("man --warnings") << "man" << QStringList{QStringLiteral("--warnings"), QStringLiteral("-l")}
                                        << "usr/share/man/man6/tumblewick.6.gz";
    }

    void validatorsPass() {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // cat as the pager keeps man from waiting for a key, and the fixed width keeps its line
        // breaking, and the warnings about it, the same on every terminal.
        env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        const ToolResult r = RunTool(tool, args << Unpacked(path), env, 60000);
        QVERIFY2(r.ok(),
                 qPrintable(tool + QStringLiteral(": ") + r.describe() + QString::fromLocal8Bit(r.out.left(2000))));
        // desktop-file-validate and man say their warnings on stderr, and pass anyway.
        QVERIFY2(r.err.trimmed().isEmpty(),
                 qPrintable(tool + QStringLiteral(" warns: ") + QString::fromLocal8Bit(r.err)));
    }

    void desktopEntryNamesTheGame_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("Categories") << "Categories"
                                    << "Game;ArcadeGame;";
        QTest::newRow("Icon, the application id") << "Icon" << kAppId;
        QTest::newRow("StartupWMClass") << "StartupWMClass"
                                        << "tumblewick";
    }

    void desktopEntryNamesTheGame() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The whole value is compared, with the closing semicolon of Categories. A key the entry
        // lacks gives an empty string and fails.
        QCOMPARE(entry_.value(key), value);
    }

    void gzipKeepsNoNameOrTime_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("manual page") << "usr/share/man/man6/tumblewick.6.gz";
        QTest::newRow("changelog") << "usr/share/doc/tumblewick/changelog.gz";
    }

    void gzipKeepsNoNameOrTime() {
        QFETCH(QString, path);
        const QByteArray gz = ReadAll(Unpacked(path));
        // A gzip file has at least 10 bytes of header and 8 of trailer, so more than 18 means
        // there is data, and the header bytes read next are in range.
        QVERIFY2(gz.size() > 18 && quint8(gz[0]) == 0x1f && quint8(gz[1]) == 0x8b, "not a gzip file");
        // Byte 3 holds the flags, and bit 0x08 says that a file name follows the header.
        QVERIFY2((gz[3] & 0x08) == 0, "the gzip header keeps the file's name");
        // Bytes 4 to 7 are the modification time, where zero means none is recorded. A real time
        // here would make two builds of the same source differ.
        QVERIFY2(gz.mid(4, 4) == QByteArray(4, '\0'), "the gzip header keeps a time");
    }

    void iconCrispAtEverySize_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }

    // Every icon pixel is one of the man's own colours or clear, never a
    // blend; where the picture fits in whole times, each of its pixels is a
    // whole square block.
    void iconCrispAtEverySize() {
        QFETCH(int, size);
        const QImage icon(Unpacked(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        QVERIFY2(!icon.isNull(), "no icon at that size");
        QCOMPARE(icon.size(), QSize(size, size));
        const ManColours man = ReadMan(pictures_.man);
        const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
        QRect drawn;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb c = argb.pixel(x, y);
                // A clear pixel's colour has no meaning, so it is passed over before the colour
                // check and does not count towards the drawn area.
                if (qAlpha(c) == 0) continue;
                QVERIFY2(
                    qAlpha(c) == 255 && man.colours.contains(c),
                    qPrintable(
                        QStringLiteral("pixel %1,%2 is %3, not one of the man's colours").arg(x).arg(y).arg(c, 8, 16)));
                drawn |= QRect(x, y, 1, 1);
            }
        const int side = std::max(man.extent.width(), man.extent.height());
        // An icon smaller than the man cannot show each of his pixels as a block, so only his
        // height is checked. The division rounds down: at 16 px he must fill 14 rows, at 22 px 19.
        if (size < side) {
            QVERIFY2(drawn.height() >= size * 9 / 10,
                     qPrintable(QStringLiteral("the man fills %1 of %2 rows").arg(drawn.height()).arg(size)));
            return;
        }
        // The largest whole scale that fits. For a man of 14 by 20 in a 48 px icon, side is 20 and
        // block is 2, so the drawn part must be exactly 28 by 40.
        const int block = size / side;
        QCOMPARE(drawn.size(), man.extent.size() * block);
        // The grid starts at the drawn part's own corner, so the man may sit anywhere in the icon.
        // The size comparison before this has to come first: it makes the drawn part a whole
        // number of blocks, which keeps x + dx and y + dy inside the image.
        for (int y = drawn.top(); y <= drawn.bottom(); y += block)
            for (int x = drawn.left(); x <= drawn.right(); x += block)
                for (int dy = 0; dy < block; ++dy)
                    for (int dx = 0; dx < block; ++dx)
                        QVERIFY2(argb.pixel(x + dx, y + dy) == argb.pixel(x, y),
                                 qPrintable(QStringLiteral("the block at %1,%2 is not one colour").arg(x).arg(y)));
    }

    // The scalable icon: the man's pixels as rectangles on whole units, in his colours.
    void scalableIconIsThePixels() {
        QFile file(Unpacked(QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId)));
        QVERIFY2(file.open(QIODevice::ReadOnly), "no scalable icon");
        QXmlStreamReader xml(&file);
        const ManColours man = ReadMan(pictures_.man);
        const int side = std::max(man.extent.width(), man.extent.height());
        int rects = 0;
        qint64 area = 0;
        // Broken XML also ends this loop, so hasError has to be asked afterwards to tell that from
        // the real end of the file.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QStringLiteral("svg")) {
                // One unit of the drawing is one pixel of the man, which is what lets positions
                // and areas be checked as whole numbers.
                QCOMPARE(a.value(QStringLiteral("viewBox")).toString(), QStringLiteral("0 0 %1 %1").arg(side));
            } else if (xml.name() == QStringLiteral("rect")) {
                ++rects;
                const QColor fill(a.value(QStringLiteral("fill")).toString());
                QVERIFY2(man.colours.contains(fill.rgba()),
                         qPrintable(QStringLiteral("a rectangle in ") + fill.name()));
                bool ok[4];
                const int w = a.value(QStringLiteral("width")).toInt(&ok[2]);
                const int h = a.value(QStringLiteral("height")).toInt(&ok[3]);
                const int x = a.value(QStringLiteral("x")).toInt(&ok[0]);
                const int y = a.value(QStringLiteral("y")).toInt(&ok[1]);
                // toInt fails for a fraction such as 1.5 and for an attribute that is missing, so
                // each rectangle has to state all four.
                QVERIFY2(ok[0] && ok[1] && ok[2] && ok[3], "a rectangle off the whole-pixel grid");
                QVERIFY2(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= side && y + h <= side,
                         "a rectangle outside the icon");
                // A rectangle of 3 by 2 adds 6. Overlapping rectangles would count their shared
                // squares twice.
                area += qint64(w) * h;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(rects > 0);
        // As many unit squares as the man has pixels.
        qint64 pixels = 0;
        // The same background rule as in ReadMan, so this counts the very pixels whose colours and
        // extent were taken there.
        const QRgb background = pictures_.man.pixel(0, 0);
        for (int y = 0; y < pictures_.man.height(); ++y)
            for (int x = 0; x < pictures_.man.width(); ++x) pixels += pictures_.man.pixel(x, y) != background;
        QCOMPARE(area, pixels);
    }

    void answersWithNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("pattern");
        // The pattern covers the whole output, so one line with the name and version is accepted
        // and nothing before or after it.
        QTest::newRow("--version") << "--version"
                                   << QStringLiteral("^tumblewick %1\\n$").arg(QRegularExpression::escape(Version()));
        QTest::newRow("--help") << "--help"
                                << "^Usage: tumblewick .*\\n(.*\\n)*.*no options of its own(.*\\n)*.*--version";
    }

    void answersWithNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, pattern);
        QString why;
        const QString program = ExecProgram(&why);
        QVERIFY2(!program.isEmpty(), qPrintable(why));
        const ToolResult r = RunTool(program, {option}, NoDisplay(), 10000);
        QVERIFY2(r.ok(), qPrintable(r.describe()));
        // Not even a warning is allowed on stderr, such as one about a display that cannot be
        // opened.
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QVERIFY2(QRegularExpression(pattern).match(QString::fromUtf8(r.out)).hasMatch(), r.out.constData());
    }

    void desktopEntryStartsTheGame() {
        QString error;
        const QString program = ExecProgram(&error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        const QString wmClass = entry_.value(QStringLiteral("StartupWMClass"));
        // Compares the running window with the entry: a desktop uses StartupWMClass to tie a
        // window to its menu entry. The check is handed to LoseARound along with the program, so
        // it is made on the window of that same run.
        auto classMatches = [&](const DeskWindow& field, QString* why) {
            const ToolResult r = desk_.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(field.id),
                                                                     QStringLiteral("WM_CLASS")});
            // xprop prints two strings, the instance name and then the class; the second is the
            // one compared. If xprop fails or the property is not set, nothing matches, and the
            // message carries whatever was printed.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\""))
                    .match(QString::fromLocal8Bit(r.out));
            if (m.hasMatch() && m.captured(2) == wmClass) return true;
            *why = QStringLiteral("the window's WM_CLASS is not the entry's %1: %2")
                       .arg(wmClass, QString::fromLocal8Bit(r.out.trimmed()));
            return false;
        };
        QVERIFY2(LoseARound(desk_, pictures_, program, &error, classMatches), qPrintable(error));
    }
};

// The test opens no window of its own, and the game runs as a separate process, so an application
// object without a GUI is enough and the test can start where there is no display.
QTEST_GUILESS_MAIN(DebTest)
#include "test_deb.moc"
