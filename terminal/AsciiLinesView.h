// Memo1 of the ASCII view: a list of up to 16383 one-line rows on black in yellow. Rows are
// drawn straight from the stored bytes, only the ones in sight; a burst of new lines costs one
// scroll bar update and one repaint per frame however many chunks brought them.
#pragma once

#include "terminal/FrameFollower.h"

#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>

class QMenu;

namespace terminal {

class AsciiViewModel;

class AsciiLinesView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr int FrameMs = FrameFollower::PictureMs;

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

    // Rows selected with the mouse (a drag, or a click and a Shift+click), first and last; none
    // once the view has been emptied.
    bool selectedRows(int& first, int& last) const;
    // The selected rows one a line; a control character's row gives its code alone.
    QString selectedText() const;
    void copy() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void linesChanged();
    int rowAt(int y) const;

    const AsciiViewModel& lines_;
    FrameFollower* frame_ = nullptr;
    int rowHeight_ = 13;
    int ascent_ = 10;
    int shownRows_ = 0;
    std::uint64_t shownGeneration_ = 0;
    bool opening_ = true; // the next refresh shows the newest line
    int anchorRow_ = -1;
    int currentRow_ = -1;
    std::uint64_t selectionGeneration_ = 0;
    QMenu* menu_ = nullptr;
};

} // namespace terminal
