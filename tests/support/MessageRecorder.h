#pragma once

#include <QList>
#include <QObject>

#include <tuple>

namespace kvoro::test {

// Receives the window messages broadcast to every window of the process, as an open list would,
// and keeps them in the order they came: (message, wParam, lParam).
class MessageRecorder : public QObject
{
public:
    MessageRecorder();
    ~MessageRecorder() override;

    int count(int message) const;

    QList<std::tuple<int, qint64, qint64>> messages;

protected:
    bool event(QEvent* event) override;
};

} // namespace kvoro::test
