// SPDX-License-Identifier: MIT
// --help and --version are answered, wherever they stand among Qt's own
// arguments; anything else goes on to the game untouched.
#include <QtTest>

#include <sstream>
#include <vector>

#include "host/command_line.h"

// Runs AnswerCommandLine on made-up argument lists, with a string stream to catch what it prints.
// The rows of answers_data expect either status 0 and a known first line, or no status and no
// output, which is what lets main go on to the game. A separate case hands over a stream that
// already fails and expects a status other than 0.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("firstLine");  // of what it prints, when it answers
        const QString version = QStringLiteral("tumblewick " TUMBLEWICK_VERSION);
        const QString usage = QStringLiteral("Usage: tumblewick [--help | --version]");
        QTest::newRow("nothing") << QStringList{} << false << QString();
        QTest::newRow("--version") << QStringList{"--version"} << true << version;
        QTest::newRow("--help") << QStringList{"--help"} << true << usage;
        // The option is found behind another option and that option's value, not just in first
        // place.
        QTest::newRow("after a Qt option") << QStringList{"-platform", "xcb", "--version"} << true << version;
        QTest::newRow("the first of the two decides") << QStringList{"--help", "--version"} << true << usage;
        QTest::newRow("Qt options alone") << QStringList{"-platform", "offscreen"} << false << QString();
        // Only the exact spelling counts: a letter too many, a single dash or capitals are left
        // for the game.
        QTest::newRow("a near miss") << QStringList{"--versions", "-help", "--HELP"} << false << QString();
    }

    void answers() {
        QFETCH(QStringList, args);
        QFETCH(bool, answered);
        QFETCH(QString, firstLine);
        std::vector<QByteArray> bytes{QByteArray("tumblewick")};
        for (const QString& a : args) bytes.push_back(a.toUtf8());
        // Borrows its pointers from bytes, so bytes is filled first and must live through the
        // call. No null pointer closes the list as it does in main's argv; the count alone marks
        // its end.
        std::vector<const char*> argv;
        for (const QByteArray& b : bytes) argv.push_back(b.constData());
        std::ostringstream out;
        const std::optional<int> status = tumblewick::AnswerCommandLine(int(argv.size()), argv.data(), out);
        QCOMPARE(status.has_value(), answered);
        const QString printed = QString::fromStdString(out.str());
        if (!answered) {
            QVERIFY2(printed.isEmpty(), qPrintable(printed));
            return;
        }
        QCOMPARE(*status, 0);
        QVERIFY2(printed.endsWith(QLatin1Char('\n')), qPrintable(printed));
        QCOMPARE(printed.section(QLatin1Char('\n'), 0, 0), firstLine);
    }

    // An answer that cannot be written ends in failure, not in silence.
    void unwritableAnswerFails() {
        const char* argv[] = {"tumblewick", "--version"};
        std::ostringstream out;
        // With badbit set beforehand, every write to the stream fails.
        out.setstate(std::ios::badbit);
        const std::optional<int> status = tumblewick::AnswerCommandLine(2, argv, out);
        QVERIFY(status.has_value());
        QVERIFY(*status != 0);
    }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
