/*
 * Filters the widget's events from construction to destruction, so paints before that are not
 * counted and reset starts a new measurement.
 */
#pragma once

// Counts the paint events a widget receives and keeps their rectangles.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget);
    ~PaintCounter() override;
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int count() const { return static_cast<int>(m_rects.size()); }
    const std::vector<QRect>& rects() const { return m_rects; }
    void reset() { m_rects.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Becomes null if the widget dies first, which spares the destructor a dangling pointer.
    QPointer<QWidget> m_widget;
    std::vector<QRect> m_rects;
};
