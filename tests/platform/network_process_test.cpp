#include "platform/linux/network/network_messages.h"
#include "platform/linux/network/network_process.h"
#include "tests/fakes/table.h"
#include "tests/platform/scripted_server.h"
#include "tests/platform/wait_until.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace corvane::tests {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace platform;

NetworkRequest someRequest()
{
    return {7,
            {HttpMethod::Post,
             QUrl(u"https://user:pass@host:81/a%2Fb?c=%20d#e"_s),
             {{"Content-Type", "application/json"}, {"X", ""}},
             QByteArray("a\0b", 3),
             1234ms,
             true}};
}

TEST(NetworkMessages, CarryRequestsWhole)
{
    const NetworkRequest request = someRequest();
    const auto read = decodedRequest(encoded(request));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, request.id);
    EXPECT_EQ(read->request.method, request.request.method);
    EXPECT_EQ(read->request.url, request.request.url);
    EXPECT_EQ(read->request.url.toEncoded(), request.request.url.toEncoded());
    ASSERT_EQ(read->request.headers.size(), 2);
    for (const qsizetype index : {0, 1}) {
        EXPECT_EQ(read->request.headers[index].name, request.request.headers[index].name);
        EXPECT_EQ(read->request.headers[index].value, request.request.headers[index].value);
    }
    EXPECT_EQ(read->request.body, request.request.body);
    EXPECT_EQ(read->request.timeout, request.request.timeout);
    EXPECT_EQ(read->request.once, request.request.once);
}

TEST(NetworkMessages, CarryAnswersWhole)
{
    const auto reply = decodedAnswer(encoded(NetworkAnswer{8, HttpReply{503, "x"}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->id, 8U);
    EXPECT_EQ(std::get<HttpReply>(reply->result).status, 503);
    EXPECT_EQ(std::get<HttpReply>(reply->result).body, "x");
    for (const HttpError error :
         {HttpError::BadUrl, HttpError::RefusedRedirect, HttpError::Cancelled}) {
        const auto failure = decodedAnswer(encoded(NetworkAnswer{9, error}));
        ASSERT_TRUE(failure);
        EXPECT_EQ(std::get<HttpError>(failure->result), error);
    }
}

TEST(NetworkMessages, RefuseWhatIsNotExactlyOne)
{
    const QByteArray request = encoded(someRequest());
    const QByteArray answer = encoded(NetworkAnswer{8, HttpReply{200, "body"}});
    const QByteArray failure = encoded(NetworkAnswer{8, HttpError::TimedOut});
    for (qsizetype length = 0; length < request.size(); ++length) {
        EXPECT_FALSE(decodedRequest(request.first(length))) << length;
    }
    for (qsizetype length = 0; length < answer.size(); ++length) {
        EXPECT_FALSE(decodedAnswer(answer.first(length))) << length;
    }
    EXPECT_FALSE(decodedRequest(request + 'x'));
    EXPECT_FALSE(decodedAnswer(answer + 'x'));
    EXPECT_FALSE(decodedRequest('\2' + request.sliced(1))) << "another version";
    EXPECT_FALSE(decodedAnswer('\2' + answer.sliced(1))) << "another version";
    EXPECT_FALSE(decodedAnswer(failure.chopped(1) + '\6')) << "an unknown error";
    EXPECT_FALSE(decodedAnswer(failure.first(5) + '\2' + failure.last(1))) << "an unknown kind";
    NetworkRequest longest = someRequest();
    longest.request.timeout = 11min;
    EXPECT_FALSE(decodedRequest(encoded(longest)));
    NetworkRequest headers = someRequest();
    headers.request.headers.resize(33);
    EXPECT_FALSE(decodedRequest(encoded(headers)));
}

class NetworkProcessTest : public testing::Test
{
protected:
    /// The result of one request; it must not be there at once.
    HttpResult ask(const QUrl &url, std::chrono::milliseconds timeout = patience)
    {
        const auto pending =
            m_client->send({HttpMethod::Post, url, {{"X-Test", "y"}}, "body", timeout});
        EXPECT_FALSE(pending.await_ready());
        EXPECT_TRUE(waitUntil([&] { return pending.await_ready(); }));
        return pending.await_ready() ? pending.await_resume() : HttpError::Cancelled;
    }
    /// A program that runs a shell script with the socket as descriptor 3.
    QString script(const QByteArray &text)
    {
        const QString path = m_folder.filePath(u"program"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/bash\n" + text + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<NetworkProcess> m_client =
        std::make_unique<NetworkProcess>(QStringLiteral(CORVANE_NETWORK));
};

TEST_F(NetworkProcessTest, SendsRequestsAndReturnsAnswers)
{
    QByteArray received;
    const QByteArray large(3'000'000, 'z');
    ScriptedServer server([&](const QByteArray &request) {
        received = request;
        return ScriptedServer::reply("200 OK", large);
    });
    for (int times = 0; times < 2; ++times) {
        const HttpResult result = ask(server.url());
        ASSERT_TRUE(std::holds_alternative<HttpReply>(result));
        EXPECT_EQ(std::get<HttpReply>(result).body, large);
        EXPECT_TRUE(received.startsWith("POST "));
        EXPECT_TRUE(received.contains("X-Test: y"));
        EXPECT_TRUE(received.endsWith("body"));
    }
    EXPECT_EQ(std::get<HttpError>(ask(QUrl(u"ftp://host/"_s))), HttpError::BadUrl);
}

TEST_F(NetworkProcessTest, FailsAsIfTheNetworkWereGoneWhereTheProcessDoes)
{
    for (const auto &[what, text] : Table<const char *, QByteArray>{
             {"ends", "exit 0"},
             {"ends after half a message", "printf '\\0\\0\\0\\7abc' >&3"},
             {"sends nonsense", "printf '\\0\\0\\0\\1x' >&3; read -r -u 3 line"},
             {"announces too much", "printf '\\377abc' >&3; read -r -u 3 line"},
             {"answers what was never asked",
              "printf '\\0\\0\\0\\7\\1\\0\\0\\0\\11\\1\\1' >&3; read -r -u 3 line"},
         }) {
        m_client = std::make_unique<NetworkProcess>(script(text));
        m_client->start();
        EXPECT_EQ(std::get<HttpError>(ask(QUrl(u"http://host/"_s))), HttpError::Unreachable)
            << what;
        // Another one at once, in the pause before the next start.
        EXPECT_EQ(std::get<HttpError>(ask(QUrl(u"http://host/"_s))), HttpError::Unreachable)
            << what;
    }
    m_client = std::make_unique<NetworkProcess>(u"/nowhere/corvane-net"_s);
    EXPECT_EQ(std::get<HttpError>(ask(QUrl(u"http://host/"_s))), HttpError::Unreachable);
}

TEST_F(NetworkProcessTest, EndsAProcessThatHangs)
{
    m_client = std::make_unique<NetworkProcess>(script("kill -STOP $$"), 100ms);
    EXPECT_EQ(std::get<HttpError>(ask(QUrl(u"http://host/"_s), 1ms)), HttpError::Unreachable);
}

TEST_F(NetworkProcessTest, StartsAnotherProcessAfterAPause)
{
    const QString program = script("exit 0");
    m_client = std::make_unique<NetworkProcess>(program);
    EXPECT_EQ(std::get<HttpError>(ask(QUrl(u"http://host/"_s))), HttpError::Unreachable);
    script("exec " CORVANE_NETWORK);
    ScriptedServer server([](const QByteArray &) { return ScriptedServer::reply("200 OK", "x"); });
    EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<HttpReply>(ask(server.url())); }));
}

TEST_F(NetworkProcessTest, EndsOpenRequestsAndItsProcessAsItEnds)
{
    m_client = std::make_unique<NetworkProcess>(
        script("echo $$ > '" + m_folder.path().toUtf8() + "/id'; exec sleep 1000"));
    m_client->start();
    const auto pending =
        m_client->send({HttpMethod::Get, QUrl(u"http://host/"_s), {}, {}, patience});
    QFile id(m_folder.filePath(u"id"_s));
    ASSERT_TRUE(waitUntil([&] { return id.size() > 1; }));
    ASSERT_TRUE(id.open(QIODevice::ReadOnly));
    const QString process = u"/proc/"_s + QString::fromLatin1(id.readAll()).trimmed();
    EXPECT_TRUE(QFile::exists(process));
    m_client.reset();
    ASSERT_TRUE(pending.await_ready());
    EXPECT_EQ(std::get<HttpError>(pending.await_resume()), HttpError::Cancelled);
    EXPECT_TRUE(waitUntil([&] {
        QFile status(process + u"/status"_s);
        return !status.open(QIODevice::ReadOnly) || status.readAll().contains("State:\tZ");
    }));
}

} // namespace
} // namespace corvane::tests
