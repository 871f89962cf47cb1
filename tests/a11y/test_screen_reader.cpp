// SPDX-License-Identifier: MIT
// The game through a screen reader's eyes: a real AT-SPI client, on a
// session bus and AT-SPI bus of the test's own, reads the running game's
// window title, its lives label, and what its boxes say and offer.
#include <QtTest>

#include "assistive_bus.h"
#include "harness/x11/x11_desk.h"
#include "support/skip_without.h"

using namespace harness;
using a11ytest::AssistiveBus;
using a11ytest::Tree;

class ScreenReaderTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    Pictures pictures_;
    AssistiveBus bus_;

    // Reads the game until `holds` says the tree shows what it should, or
    // the time is up; *last gets the last tree read.
    bool ReadUntil(const std::function<bool(const Tree&)>& holds, Tree* last, QString* error) {
        return WaitFor(
            [&] {
                std::optional<Tree> tree = bus_.Read(desk_.GamePid(), error);
                if (!tree) return false;
                *last = *tree;
                return holds(*tree);
            },
            15000, 100);
    }

    // A box as read: an alert (Qt's message boxes say they are) with the
    // title, the text as a label inside it, and exactly these push buttons.
    static bool ShowsBox(const Tree& tree, const QString& title, const QString& text, const QStringList& buttons) {
        const auto box = tree.Find(QStringLiteral("alert"), title);
        if (!box) return false;
        const Tree inside = tree.Under(*box);
        if (!inside.Find(QStringLiteral("label"), text)) return false;
        QStringList offered;
        for (const a11ytest::Node& n : inside.nodes)
            if (n.role == QStringLiteral("push button")) offered << n.name;
        return offered == buttons;
    }

private slots:
    void initTestCase() {
        SKIP_WITHOUT(AssistiveBus::MissingTools());
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
        QString error;
        QVERIFY2(bus_.Start(desk_, &error), qPrintable(error));
    }

    void aScreenReaderReadsTheFieldAndItsBoxes() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.env = bus_.ClientEnv()}), qPrintable(error));

        // The pause keeps the round from ending while the field is read.
        QVERIFY2(desk_.PressKeys(g.field.id, {QStringLiteral("p")}, &error), qPrintable(error));
        const auto pause = WaitForBox(desk_, 5000, &error);
        QVERIFY2(pause, qPrintable(error));
        Tree tree;
        const bool fieldRead = ReadUntil(
            [&](const Tree& t) {
                const auto field = t.Find(QStringLiteral("frame"), QStringLiteral("Tumblewick!"));
                return field && t.Under(*field).Find(QStringLiteral("label"), QStringLiteral("Lives  x  1"));
            },
            &tree, &error);
        QVERIFY2(fieldRead, qPrintable(QStringLiteral("no window \"Tumblewick!\" reading \"Lives  x  1\" in:\n") +
                                       tree.describe() + QLatin1Char('\n') + error));
        const bool pauseRead = ReadUntil(
            [&](const Tree& t) {
                return ShowsBox(t, QStringLiteral("Tumblewick!"), QStringLiteral("Paused.  Click ''OK'' to continue."),
                                {QStringLiteral("OK")});
            },
            &tree, &error);
        QVERIFY2(pauseRead, qPrintable(QStringLiteral("the pause box did not read right:\n") + tree.describe()));
        QVERIFY2(Answer(desk_, *pause, QStringLiteral("Return"), &error), qPrintable(error));

        // Without steering the man lands in the middle lane: a win says so
        // first and then asks about the next level, a loss asks at once.
        auto box = WaitForBox(desk_, 15000, &error, pause->id);
        QVERIFY2(box, qPrintable(error));
        QString question = QStringLiteral("You lost.  Play again?");
        if (box->title == QStringLiteral("Tumblewick")) {
            QVERIFY2(ReadUntil(
                         [&](const Tree& t) {
                             return ShowsBox(t, QStringLiteral("Tumblewick"),
                                             QStringLiteral("Congatulations!  You win!"), {QStringLiteral("OK")});
                         },
                         &tree, &error),
                     qPrintable(QStringLiteral("the round-won box did not read right:\n") + tree.describe()));
            QVERIFY2(Answer(desk_, *box, QStringLiteral("Return"), &error), qPrintable(error));
            const quint64 won = box->id;
            box = WaitForBox(desk_, 10000, &error, won);
            QVERIFY2(box, qPrintable(error));
            question = QStringLiteral("Level 2.  Ready?");
        }
        const bool questionRead = ReadUntil(
            [&](const Tree& t) {
                return ShowsBox(t, QStringLiteral("Tumblewick!"), question,
                                {QStringLiteral("Yes"), QStringLiteral("No")});
            },
            &tree, &error);
        QVERIFY2(questionRead,
                 qPrintable(QStringLiteral("no box \"%1\" offering Yes and No in:\n").arg(question) + tree.describe()));
    }
};

QTEST_GUILESS_MAIN(ScreenReaderTest)
#include "test_screen_reader.moc"
