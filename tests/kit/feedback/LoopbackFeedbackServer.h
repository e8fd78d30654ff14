#pragma once

#include "feedback/DaziRovuziveError.h"
#include "feedback/DaziRovuziveReceipt.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace VevoZovTest {

// A feedback server on 127.0.0.1 that records every raw request and answers as told: with raw reply bytes
// (then it closes), holding the answer until release(), or never.
class LoopbackFeedbackServer : public QObject {
public:
    // reply answers at once and closes, hold parks the socket in held_ until release(), silent
    // records the request and leaves the socket open.
    enum class Mode {
        reply,
        hold,
        silent
    };

    LoopbackFeedbackServer() {
        // With no port given, listen picks a free one, so baseURL() must read serverPort() after
        // this call.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several pending sockets, so the loop drains
            // them all.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                // Parenting to the server deletes every socket with it; held_ is a QPointer, so it
                // becomes null if its socket goes first.
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    int connections() const { return connections_; }
    const std::vector<QByteArray>& requests() const { return requests_; }
    bool holding() const { return !held_.isNull(); }

    // A whole HTTP/1.1 response of that status and body.
    void replyWith(int status, const QByteArray& body, const QByteArray& type = "application/json") {
        // Content-Length and Connection: close let the client find the end of the body; the reason
        // phrase is always "Status", whatever the code. For example, replyWith(200, "{}") sends
        // Content-Length: 2.
        replyRaw("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + type +
                 "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                 body);
    }
    void replyRaw(const QByteArray& raw) {
        // Setting a reply also leaves hold or silent mode.
        mode_ = Mode::reply;
        reply_ = raw;
    }
    // Raw bytes for the next request only; later ones get the usual reply.
    void replyOnceRaw(const QByteArray& raw) { once_.push_back(raw); }
    void hold(int status, const QByteArray& body) {
        replyWith(status, body);
        // replyWith switches to reply mode, so hold must be set after it.
        mode_ = Mode::hold;
    }
    void silent() { mode_ = Mode::silent; }
    // Answers the held request.
    void release() {
        // Only the latest held socket is kept: a second held request replaces the first in held_.
        if (held_)
            answer(held_);
        held_ = nullptr;
    }

    // The request's head and body split at the first empty line.
    static QByteArray head(const QByteArray& request) { return request.left(request.indexOf("\r\n\r\n")); }
    static QByteArray body(const QByteArray& request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }
    // A header's value, by case-insensitive name.
    static QByteArray header(const QByteArray& request, const QByteArray& name) {
        // Splitting on '\n' leaves '\r' at each line end; trimmed() removes it before the name is
        // compared.
        for (const QByteArray& line : head(request).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        // A missing header yields an empty value, which read() turns into a length of 0.
        return {};
    }

private:
    void read(QTcpSocket* socket) {
        // operator[] starts an empty buffer the first time a socket sends.
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // A request is whole once the body after the blank line has Content-Length bytes: with the
        // blank line at 100 and a length of 20, 124 bytes are needed.
        const qsizetype length = header(buffer, "Content-Length").toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        requests_.push_back(buffer);
        // The buffer is dropped once the request is recorded, so a later request on the same
        // socket starts fresh.
        pending_.erase(socket);
        if (mode_ == Mode::reply)
            answer(socket);
        else if (mode_ == Mode::hold)
            held_ = socket;
    }

    void answer(QTcpSocket* socket) {
        if (!once_.empty()) {
            socket->write(once_.front());
            once_.pop_front();
        } else {
            socket->write(reply_);
        }
        // disconnectFromHost waits for the written bytes to be sent before it closes the
        // connection.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    int connections_ = 0;
    Mode mode_ = Mode::reply;
    QByteArray reply_;
    std::deque<QByteArray> once_;
    std::map<QTcpSocket*, QByteArray> pending_;
    std::vector<QByteArray> requests_;
    QPointer<QTcpSocket> held_;
};

// The future's receipt or error, with the event loop running until it ends (or 20 s pass).
inline std::variant<VevoZov::DaziRovuziveReceipt, VevoZov::DaziRovuziveError>
awaitUpload(QFuture<VevoZov::DaziRovuziveReceipt> future) {
    // 20000 ms bounds the whole wait; each processEvents call runs for at most 20 ms.
    const QDeadlineTimer deadline(20000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!future.isFinished()) {
        ADD_FAILURE() << "the upload did not end";
        // A value is still returned after the failure is recorded, so the caller can go on.
        return VevoZov::DaziRovuziveError::networkFailure(QStringLiteral("still running"));
    }
    try {
        // waitForFinished rethrows an exception the future ended with; one of DaziRovuziveError
        // type is returned as the error below.
        future.waitForFinished();
        // A future that finished without a result (cancelled) maps to a network failure.
        if (future.resultCount() == 0)
            return VevoZov::DaziRovuziveError::networkFailure(QStringLiteral("cancelled"));
        return future.result();
    } catch (const VevoZov::DaziRovuziveError& error) {
        return error;
    }
}

} // namespace VevoZovTest
