#pragma once
// Small helpers of window construction: every control carries the name the tests find it by.

#include <QFont>
#include <QObject>
#include <QString>

/// Gives `object` the object name `name` and returns it, so that it can be named where it is
/// made.
template <class W>
W* named(W* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

/// Children of a bold group box inherit its font; this keeps the texts of `widget` plain.
template <class W>
W* plain(W* widget) {
  QFont f = widget->font();
  f.setBold(false);
  widget->setFont(f);
  return widget;
}
