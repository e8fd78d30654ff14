#pragma once

#include <QString>

#include <optional>

// The inputs a view's outputs were last computed from: asking again with equal inputs computes nothing.
template <typename Request>
class LatestRequest {
public:
    // Remembers request and returns true when it differs from the last one (or is the first).
    bool changeTo(const Request& request) {
        if (last_ && *last_ == request)
            return false;
        last_ = request;
        return true;
    }

private:
    std::optional<Request> last_;
};

// A text input of a request. Compared cheaply in the usual cases: most edits change the length, and equal
// texts usually share their data.
struct RequestText {
    QString text;

    static bool same(const QString& a, const QString& b) {
        return a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }
    bool operator==(const RequestText& other) const { return same(text, other.text); }
};
