#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace kx {

// What the link has seen since it was made or last reset: how many exchanges it ran, how
// they failed, what stray bytes it threw away and how long the accepted replies took.
struct LinkStatistics
{
    int transactions = 0; // register reads and writes asked for
    int exchanges = 0;    // requests sent, retries included
    int retries = 0;      // requests sent again after a failed attempt
    int timeouts = 0;     // attempts that got no byte at all
    int shortReplies = 0; // attempts that got part of a reply
    int crcErrors = 0;
    int badReplies = 0;   // complete replies naming another station, function, count, register or value
    int strayReplies = 0; // attempts spoilt by bytes beyond the reply or before it could come
    int refusals = 0;     // drive exception replies
    int failures = 0;     // transactions that ended without a value or a written register
    qint64 bytesReceived = 0;
    qint64 strayBytes = 0;  // discarded: found before a send or during a quiet-line wait
    int lateBytes = 0;      // came after a reply wait had given up (a slow drive)
    int echoedRequests = 0; // replies that were our own request, with echo mode off
    int peerClosures = 0;   // connections a gateway closed from its side

    // Milliseconds from the end of a send to the accepted reply.
    void addReplyTime(double ms);
    int replyCount() const { return int(m_replyMs.size()); }
    double minReplyMs() const;
    double medianReplyMs() const;
    double maxReplyMs() const;

    int checkFailures() const { return shortReplies + crcErrors + badReplies + strayReplies; }
    // "exchanges 120, retries 3, ..." on one line; the reply times when there were replies.
    QString summary() const;

private:
    std::vector<double> m_replyMs;
};

} // namespace kx
