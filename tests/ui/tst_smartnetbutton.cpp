/*
 * Drives SmartNetButton with mouse and pointer events, then checks its Click signal and the
 * colours it paints. The colours are read from single pixels of a grabbed image, so the button's
 * size of 33 by 33 and the sampled points belong together.
 */
#include "ui/SmartNetButton.h"

#include <QSignalSpy>
#include <QTest>

// The picture button of the note icons: its click reports its index, and its
// background shows its state.
class TestSmartNetButton : public QObject
{
    Q_OBJECT

    static QColor cornerOf(SmartNetButton &button) { return button.grab().toImage().pixelColor(2, 2); }

private Q_SLOTS:
    void clickReportsTheIndex()
    {
        SmartNetButton button(1);
        button.resize(33, 33);
        button.show();
        QSignalSpy clicks(&button, &SmartNetButton::Click);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toInt(), 1);
        // The count stays at 1, so the right button adds no signal.
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(clicks.count(), 1);
    }

    void backgroundFollowsPointerAndButton()
    {
        SmartNetButton button(0);
        button.resize(33, 33);
        button.setBackcolor(QColor(243, 243, 218));
        button.setBackcolorpop(QColor(10, 20, 30));
        button.setBackcolorpush(QColor(230, 237, 143));
        button.setShadowcolor(QColor(192, 139, 73));
        // In the 33 by 33 button the picture covers the middle pixel at (16, 16) but leaves the
        // corner at (2, 2) to the background.
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        button.setPicture(picture);
        button.show();

        QCOMPARE(cornerOf(button), QColor(243, 243, 218));
        QCOMPARE(button.grab().toImage().pixelColor(16, 16), QColor(Qt::blue));
        // The last pixel at the bottom right carries the shadow colour.
        QCOMPARE(button.grab().toImage().pixelColor(32, 32), QColor(192, 139, 73));
        // The enter and leave events are sent by hand, so the result does not hang on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        QCOMPARE(cornerOf(button), QColor(10, 20, 30));
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(cornerOf(button), QColor(230, 237, 143));
        // Released before the leave event, so that the last check sees neither a pressed button
        // nor a pointer over it.
        QTest::mouseRelease(&button, Qt::LeftButton);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(cornerOf(button), QColor(243, 243, 218));
    }
};

QTEST_MAIN(TestSmartNetButton)
#include "tst_smartnetbutton.moc"
