// How number fields are written and read.
#include <QtTest>
#include <cmath>

#include "dialogs/DataExchange.h"

// Checks the two functions behind the dialogs' number fields: text to double, double to text, and
// then both chained. Qt Test runs each private slot as a test; parse and format run once per row
// of the table built by the slot with the same name plus _data, and fetch its columns by name. The
// tests share no state, so they may run in any order.
class TestDataExchange : public QObject {
  Q_OBJECT
 private slots:
  void parse_data();
  void parse();
  void format_data();
  void format();
  void roundTrip();
};

void TestDataExchange::parse_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<double>("value");

  QTest::newRow("integer") << "360" << true << 360.0;
  QTest::newRow("fraction") << "337.5" << true << 337.5;
  QTest::newRow("exponent") << "1e-6" << true << 1e-6;
  QTest::newRow("upper exponent") << "2.5E+3" << true << 2500.0;
  QTest::newRow("plus sign") << "+7" << true << 7.0;
  QTest::newRow("negative") << "-0.5" << true << -0.5;
  QTest::newRow("leading point") << ".5" << true << 0.5;
  QTest::newRow("trailing point") << "5." << true << 5.0;
  QTest::newRow("blanks and tabs around") << " \t 12.5\t  " << true << 12.5;
  QTest::newRow("zero") << "0" << true << 0.0;
  QTest::newRow("zero with fraction") << "0.000" << true << 0.0;
  QTest::newRow("zero after blanks") << "   0" << true << 0.0;
  QTest::newRow("zero exponent") << "0e5" << true << 0.0;
  // Too large for a double, yet still a number: it gives HUGE_VAL, although the spelling "inf" is
  // refused below.
  QTest::newRow("overflow") << "1e999" << true << HUGE_VAL;

  QTest::newRow("empty") << "" << false << 0.0;
  QTest::newRow("blanks only") << "   " << false << 0.0;
  QTest::newRow("letters") << "abc" << false << 0.0;
  QTest::newRow("trailing letters") << "12abc" << false << 0.0;
  QTest::newRow("two numbers") << "12 3" << false << 0.0;
  QTest::newRow("comma decimal") << "1,5" << false << 0.0;
  QTest::newRow("dangling exponent") << "1e" << false << 0.0;
  QTest::newRow("Fortran exponent") << "2D2" << false << 0.0;
  // Blanks and tabs may follow a number but a line feed may not, so a general isspace() skip would
  // break this row.
  QTest::newRow("line feed after") << "1\n" << false << 0.0;
  // Zero counts only when it is written with a leading "0".
  QTest::newRow("negative zero") << "-0" << false << 0.0;
  QTest::newRow("point zero") << ".0" << false << 0.0;
  // Comes out as zero while the text starts with "1", so it falls under the same rule as "-0".
  QTest::newRow("underflow") << "1e-999" << false << 0.0;
  QTest::newRow("sign only") << "-" << false << 0.0;
  // Decimal notation only.
  QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
  QTest::newRow("infinity") << "inf" << false << 0.0;
  QTest::newRow("negative infinity") << "-INF" << false << 0.0;
  QTest::newRow("not a number") << "nan" << false << 0.0;
  QTest::newRow("full-width digits") << "１２" << false << 0.0;
  // Only the first 31 characters are read.
  QTest::newRow("31 characters") << QString("1") + QString(30, ' ') << true << 1.0;
  // "1" and 30 blanks fill all 31 characters, so the x is the 32nd and goes unseen.
  QTest::newRow("junk after 31 characters") << QString("1") + QString(30, ' ') + "x" << true << 1.0;
  // One blank fewer moves the x to place 31, where it is still read.
  QTest::newRow("junk at character 31") << QString("1") + QString(29, ' ') + "x" << false << 0.0;
  QTest::newRow("digits beyond 31")
      << QString(31, '1') + "99" << true << 1111111111111111111111111111111.0;
}

void TestDataExchange::parse() {
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(double, value);
  // No row expects this value, so a refused text that wrote to d anyway would show.
  double d = -12345.0;
  QCOMPARE(ParseDialogDouble(text.toStdString(), d), ok);
  if (ok)
    QCOMPARE(d, value);
  else
    QCOMPARE(d, -12345.0);  // left as it was
}

void TestDataExchange::format_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("337.5") << 337.5 << "337.5";
  QTest::newRow("0.1") << 0.1 << "0.1";
  QTest::newRow("zero") << 0.0 << "0";
  QTest::newRow("360") << 360.0 << "360";
  QTest::newRow("lower scale bound") << 1e-6 << "1e-06";
  QTest::newRow("upper scale bound") << 1000000.0 << "1000000";
  QTest::newRow("15 digits") << 2.0 / 3.0 << "0.666666666666667";
  // With 15 significant digits, as in "%.15g", exponents from 15 up switch to exponent form;
  // 1000000 has exponent 6 and stays plain.
  QTest::newRow("large") << 1e15 << "1e+15";
  QTest::newRow("negative") << -12.25 << "-12.25";
}

void TestDataExchange::format() {
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(FormatDialogDouble(value)), text);
}

// What the view shows comes back unchanged unless it needs more than 15 digits.
void TestDataExchange::roundTrip() {
  for (double v : {337.5, 0.1, 22.5, 1.25, 0.8, 1.5, 1e-6, 123456.789}) {
    double back = 0.0;
    QVERIFY(ParseDialogDouble(FormatDialogDouble(v), back));
    // QCOMPARE takes doubles as equal within a relative difference of about 1 in 10^12, not bit
    // for bit.
    QCOMPARE(back, v);
  }
}

QTEST_MAIN(TestDataExchange)
#include "tst_dataexchange.moc"
