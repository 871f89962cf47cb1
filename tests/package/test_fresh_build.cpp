// SPDX-License-Identifier: MIT
// The game as a newcomer builds it, and as it installs under a bindir that
// is not one folder below the prefix: from a fresh build tree, building
// only the program (what ./play builds) is enough for a lost round to show
// its picture; installed with bindir lib/tumblewick/bin, and that installed
// tree moved elsewhere, it still finds its pictures by its own location.
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "build_tree.h"
#include "lost_round.h"

using namespace harness;
using namespace packagetest;

class FreshBuildTest : public QObject {
    Q_OBJECT

    static constexpr const char* kBindir = "lib/tumblewick/bin";
    X11Desk desk_;
    Pictures pictures_;
    QTemporaryDir work_;
    bool installed_ = false;

    QString Build() const { return work_.filePath(QStringLiteral("build")); }
    QString Prefix() const { return work_.filePath(QStringLiteral("prefix")); }
    QString Moved() const { return work_.filePath(QStringLiteral("moved/elsewhere")); }

    // The rest of the tree built (icons, manual page), then installed, then
    // a second copy moved away from where it was installed.
    bool Install(QString* error) {
        if (installed_) return true;
        for (const QStringList& step :
             {QStringList{QStringLiteral("--build"), Build()},
              QStringList{QStringLiteral("--install"), Build(), QStringLiteral("--prefix"), Prefix()}}) {
            const ToolResult r = RunIn(Build(), QStringLiteral("cmake"), step, 900000);
            if (!r.ok()) {
                *error = QStringLiteral("cmake %1: %2").arg(step.join(QLatin1Char(' ')), r.describe());
                return false;
            }
        }
        const ToolResult copy =
            RunTool(QStringLiteral("cp"), {QStringLiteral("-a"), Prefix(), work_.filePath(QStringLiteral("copy"))},
                    QProcessEnvironment::systemEnvironment(), 60000);
        QDir().mkpath(work_.filePath(QStringLiteral("moved")));
        if (!copy.ok() || !QDir().rename(work_.filePath(QStringLiteral("copy")), Moved())) {
            *error = QStringLiteral("could not move a copy of the installed tree: ") + copy.describe();
            return false;
        }
        installed_ = true;
        return true;
    }

private slots:
    void initTestCase() {
        // Before the build, which takes minutes, whether the desk can start.
        if (const QString why = DeskSkip(desk_, {QStringLiteral("cmake")}); !why.isEmpty()) QSKIP(qPrintable(why));
        QVERIFY2(work_.isValid(), qPrintable(work_.errorString()));
        // A plain configure, as a newcomer's, with only the bindir moved.
        const ToolResult configure =
            RunIn(work_.path(), QStringLiteral("cmake"),
                  {QStringLiteral("-S"), SourceDir(), QStringLiteral("-B"), Build(),
                   QStringLiteral("-DCMAKE_BUILD_TYPE=Release"), QStringLiteral("-DBUILD_TESTING=OFF"),
                   QStringLiteral("-DCMAKE_INSTALL_BINDIR=") + QLatin1String(kBindir)},
                  300000);
        QVERIFY2(configure.ok(), qPrintable(QStringLiteral("configure: ") + configure.describe()));
        const ToolResult build = RunIn(
            Build(), QStringLiteral("cmake"),
            {QStringLiteral("--build"), Build(), QStringLiteral("--target"), QStringLiteral("tumblewick")}, 900000);
        QVERIFY2(build.ok(), qPrintable(QStringLiteral("building the game: ") + build.describe()));
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void lostRoundShowsItsPicture_data() {
        QTest::addColumn<QString>("tree");  // build, prefix or moved
        QTest::newRow("built as ./play builds it") << "build";
        QTest::newRow("installed with bindir lib/tumblewick/bin") << "prefix";
        QTest::newRow("that installed tree moved elsewhere") << "moved";
    }

    void lostRoundShowsItsPicture() {
        QFETCH(QString, tree);
        QString error;
        QString root = Build();
        if (tree != QStringLiteral("build")) {
            QVERIFY2(Install(&error), qPrintable(error));
            root = tree == QStringLiteral("prefix") ? Prefix() : Moved();
        }
        const QString program = root + QLatin1Char('/') + QLatin1String(kBindir) + QStringLiteral("/tumblewick");
        QVERIFY2(LoseARound(desk_, pictures_, program, &error), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(FreshBuildTest)
#include "test_fresh_build.moc"
