// Memo1 of the ASCII view: a list of up to 16383 one-line rows on black in yellow. Rows are
// drawn straight from the stored bytes, only the ones in sight; a burst of new lines costs one
// scroll bar update and one repaint per frame however many chunks brought them.
#pragma once

#include <QAbstractScrollArea>
#include <QTimer>
#include <functional>

namespace terminal {

class AsciiViewModel;

class AsciiLinesView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr int FrameMs = 16;

    AsciiLinesView(const AsciiViewModel& lines, QWidget* parent);

    int rowHeight() const { return rowHeight_; }
    // Where row `row` is drawn in the viewport (it may lie outside it).
    QRect visualRect(int row) const;
    int firstVisibleRow() const;
    int lastVisibleRow() const; // -1 with no rows
    QString displayText(int row) const;
    // Takes in the lines that arrived since the last frame; runs on its own once per frame.
    void refresh();

    std::function<void()> onDoubleClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void linesChanged();

    const AsciiViewModel& lines_;
    QTimer frame_;
    int rowHeight_ = 13;
    int ascent_ = 10;
    int shownRows_ = 0;
    std::uint64_t shownGeneration_ = 0;
    bool opening_ = true; // the next refresh shows the newest line
};

} // namespace terminal
