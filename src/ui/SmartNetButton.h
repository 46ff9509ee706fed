#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

// A picture on a coloured background, one element of a control array: its
// click reports the element's index. The background is `backcolor`, turns
// `backcolorpop` while the pointer is over it and `backcolorpush` while it is
// pressed; `shadowcolor` draws its raised edge.
class SmartNetButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor backcolor READ backcolor WRITE setBackcolor)
    Q_PROPERTY(QColor backcolorpush READ backcolorpush WRITE setBackcolorpush)
    Q_PROPERTY(QColor backcolorpop READ backcolorpop WRITE setBackcolorpop)
    Q_PROPERTY(QColor shadowcolor READ shadowcolor WRITE setShadowcolor)
    Q_PROPERTY(int index READ index)

public:
    explicit SmartNetButton(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

    QColor backcolor() const { return m_backcolor; }
    void setBackcolor(const QColor &color);
    QColor backcolorpush() const { return m_backcolorpush; }
    void setBackcolorpush(const QColor &color);
    QColor backcolorpop() const { return m_backcolorpop; }
    void setBackcolorpop(const QColor &color);
    QColor shadowcolor() const { return m_shadowcolor; }
    void setShadowcolor(const QColor &color);

    const QPixmap &picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    // The colour the background has now, by the pointer and the button.
    QColor currentBackground() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void Click(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_index;
    bool m_hovered = false;
    QColor m_backcolor;
    QColor m_backcolorpush;
    QColor m_backcolorpop;
    QColor m_shadowcolor;
    QPixmap m_picture;
};
