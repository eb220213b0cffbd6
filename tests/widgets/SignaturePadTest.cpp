// The signing pad takes strokes from a mouse, a pen (its pressure sets the
// width) and a finger, and "clear" starts again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

#include "widgets/SignaturePad.h"

using dx::widgets::SignaturePad;

namespace {

int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

void penStroke(SignaturePad& pad, double pressure, int y) {
    static const QPointingDevice* pen = new QPointingDevice(
        "pen", 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QTabletEvent e(type, pen, at, pad.mapToGlobal(at), pressure, 0, 0, 0, 0, 0, {},
                       Qt::LeftButton, buttons);
        QApplication::sendEvent(&pad, &e);
    };
    send(QEvent::TabletPress, QPointF(20, y), Qt::LeftButton);
    for (int x = 30; x <= 220; x += 10) send(QEvent::TabletMove, QPointF(x, y), Qt::LeftButton);
    send(QEvent::TabletRelease, QPointF(220, y), Qt::NoButton);
}

TEST(SignaturePad, MousePenAndFingerDrawAndClearStartsAgain) {
    SignaturePad pad;
    pad.resize(400, 160);
    pad.show();
    ASSERT_TRUE(pad.isEmpty());
    EXPECT_EQ(darkPixels(pad.picture()), 0);

    QTest::mousePress(&pad, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&pad, QPoint(200, 40));
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_FALSE(pad.isEmpty());
    const int mouse = darkPixels(pad.picture());
    EXPECT_GT(mouse, 150);
    // Moving without a button pressed draws nothing.
    QTest::mouseMove(&pad, QPoint(300, 140));
    EXPECT_EQ(darkPixels(pad.picture()), mouse);

    pad.clear();
    EXPECT_TRUE(pad.isEmpty());
    EXPECT_EQ(darkPixels(pad.picture()), 0);

    // A pen pressed hard draws a wider line than one pressed lightly.
    penStroke(pad, 0.1, 40);
    const int light = darkPixels(pad.picture());
    pad.clear();
    penStroke(pad, 1.0, 40);
    const int hard = darkPixels(pad.picture());
    EXPECT_GT(light, 150);
    EXPECT_GT(hard, light * 2);

    pad.clear();
    // Qt lets a test's touch device live as long as the test program: made
    // once and kept, as its window system interface keeps it registered.
    static QPointingDevice* const screen = QTest::createTouchDevice();
    QTest::touchEvent(&pad, screen).press(0, QPoint(30, 100));
    QTest::touchEvent(&pad, screen).move(0, QPoint(120, 110));
    QTest::touchEvent(&pad, screen).move(0, QPoint(250, 120));
    QTest::touchEvent(&pad, screen).release(0, QPoint(250, 120));
    EXPECT_FALSE(pad.isEmpty());
    EXPECT_GT(darkPixels(pad.picture()), 200);
}

}  // namespace
