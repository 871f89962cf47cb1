// SPDX-License-Identifier: MIT
// Installed into a folder whose name is not valid text, the game still
// finds its pictures: it looks for them beside its own executable, by the
// bytes the file system knows that folder by. A lost round shows the
// lost-round picture and the game says nothing on stderr.
#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <unistd.h>

#include "harness/desk.h"
#include "harness/x11/x11_desk.h"
#include "support.h"

using namespace harness;
namespace L = harness::layout;

namespace {

// `cmake --install` into scratch/name, name given as raw bytes (QProcess
// only passes arguments that are valid text, so a shell spells the name).
// The install rewrites the build folder's install_manifest.txt, so this
// takes the same lock as the harness's InstalledCopy.
bool InstallInto(const QString& scratch, const QByteArray& name, QString* error) {
    const QByteArray key = QCryptographicHash::hash(BuildDir().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QLockFile lock(QDir::temp().filePath(QStringLiteral("tumblewick-install-%1.lock").arg(QString::fromLatin1(key))));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(180000)) {
        *error = QStringLiteral("could not take the install lock");
        return false;
    }
    QByteArray octal;
    for (const char byte : name) octal += '\\' + QByteArray::number(static_cast<unsigned char>(byte), 8);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DESTDIR"));
    const ToolResult r = RunTool(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec \"$0\" --install \"$1\" --prefix \"$2/$(printf '%1')\"").arg(QString::fromLatin1(octal)),
         QStringLiteral(TUMBLEWICK_CMAKE), BuildDir(), scratch},
        env, 120000);
    if (!r.ok()) *error = QStringLiteral("cmake --install: ") + r.describe();
    return r.ok();
}

}  // namespace

class ForeignFolderTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void findsItsPicturesBesideItself_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("Latin-1 bytes, not UTF-8") << QByteArray("jeu-\xe9t\xe9");
        QTest::newRow("a lone continuation byte") << QByteArray("tw-\x80-prefix");
        QTest::newRow("valid UTF-8 beyond ASCII") << QByteArray("spiel-\xc3\xbc");
    }

    void findsItsPicturesBesideItself() {
        QFETCH(QByteArray, folder);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // Qt's own removal goes through text and would leave such names behind.
        const auto cleanUp = qScopeGuard([&] {
            RunTool(QStringLiteral("rm"), {QStringLiteral("-rf"), scratch.path()},
                    QProcessEnvironment::systemEnvironment());
        });
        QString error;
        QVERIFY2(InstallInto(scratch.path(), folder, &error), qPrintable(error));
        const QByteArray prefix = QFile::encodeName(scratch.path()) + '/' + folder;
        QVERIFY2(::access((prefix + "/bin/tumblewick").constData(), X_OK) == 0, "the install left out bin/tumblewick");
        QVERIFY2(::access((prefix + "/share/tumblewick/dancing.bmp").constData(), R_OK) == 0,
                 "the install left out share/tumblewick/dancing.bmp");
        const QString launcher = scratch.filePath(QStringLiteral("tumblewick"));
        QVERIFY2(startup::WriteLauncher(launcher, startup::ShellQuoted(prefix + "/bin/tumblewick"), &error),
                 qPrintable(error));

        const GameCopy game{launcher, {}};
        StartedOnDesk g;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.copy = &game}), qPrintable(error));
        DeskWindow field = g.field;
        RoundOnDesk lost;
        QVERIFY2(LoseRound(desk_, pictures_, &field, &lost, &error), qPrintable(error));
        QVERIFY2(lost.man, "no man under the box");
        QCOMPARE(lost.man->picture, QStringLiteral("dancing2"));
        QCOMPARE(lost.man->box.topLeft(), QPoint(L::kLaneLeft[lost.ManLane()], L::kSunkTop));

        DeskWindow next;
        QVERIFY2(GoOnToNextRound(desk_, lost.box, QStringLiteral("Return"), nullptr, &next, &error), qPrintable(error));
        FieldShot fresh;
        QVERIFY2(WaitForShot(
                     desk_, next,
                     [&](const FieldShot& s) { return ManAtStart(s, pictures_, QStringLiteral("dancing"), &error); },
                     5000, &fresh, nullptr),
                 qPrintable(error));
        // Any complaint about a picture is written before the next round shows.
        const QByteArray err = desk_.Stderr().trimmed();
        QVERIFY2(err.isEmpty(), err.constData());
    }
};

QTEST_GUILESS_MAIN(ForeignFolderTest)
#include "test_foreign_folder.moc"
