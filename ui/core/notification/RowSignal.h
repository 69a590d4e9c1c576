#pragma once
// The signal of one kind of row, typed by its item: the road delivers each row it takes from
// the kind's mailbox, and every window that names the kind at its registration runs its handler
// with the row. GUI thread.

#include <QObject>

#include <utility>

namespace notification {

// What the typed signals share: one Qt signal, so a connection ends with its window.
class RowSignalBase : public QObject {
    Q_OBJECT
public:
    // `topic` is the bus topic the kind's rows come under, which a window that takes them
    // subscribes.
    explicit RowSignalBase(const char* topic) : topic_(topic) {}

    const char* topic() const { return topic_; }

signals:
    void delivered(const void* row);

private:
    const char* topic_;
};

template <typename Item>
class RowSignal : public RowSignalBase {
public:
    using Row = Item;
    using RowSignalBase::RowSignalBase;

    void deliver(const Item& row) { emit delivered(&row); }

    // Runs `handler` with each row delivered while `context` lives.
    template <typename Handler>
    QMetaObject::Connection connect(const QObject* context, Handler handler) {
        return QObject::connect(this, &RowSignalBase::delivered, context,
                                [handler = std::move(handler)](const void* row) {
                                    handler(*static_cast<const Item*>(row));
                                });
    }
};

}  // namespace notification
