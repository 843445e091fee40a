#pragma once
// A round clock face with hour, minute and second hands, showing the time it was last set to.
#include <QTime>
#include <QWidget>

class TAnalogClock : public QWidget {
    Q_OBJECT
public:
    explicit TAnalogClock(QWidget *parent = nullptr);

    QTime time() const { return m_time; }
    void setTime(const QTime &time);

    QSize sizeHint() const override { return {170, 170}; }
    QSize minimumSizeHint() const override { return {110, 110}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

Q_SIGNALS:
    void timeChanged(const QTime &time);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTime m_time;
};
