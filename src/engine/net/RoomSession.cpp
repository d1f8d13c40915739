/*
 * Runs a client's link to one game server room on a thread of its own. Public calls are posted to
 * an io_context, where a state machine resolves the host, posts the matchmake request, opens the
 * room's WebSocket with the seat it got, and reads and writes frames until the room is left or
 * lost. After a drop it reopens the socket with the last reconnection token until a deadline
 * passes. One thread runs the handlers, so the machine's state needs no lock; results cross to the
 * game thread through the mutex-guarded LinkInbox. A start must come before send or leave, which
 * an idle machine turns away.
 */
#include "engine/net/RoomSession.h"

#include "engine/net/WireFormat.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

namespace fb::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Whoever reads events must hold the same mutex. The list has no bound here and grows until the
// reader empties it.
void LinkInbox::push(LinkEvent event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
}

void LinkInbox::warn(std::string line) {
    std::lock_guard lock(mutex);
    warnings.push_back(std::move(line));
}

namespace {

using Clock = std::chrono::steady_clock;

// Negative durations become zero and fractions of a millisecond are cut off: 1.5 gives 1500 ms,
// 0.0004 gives 0 ms.
std::chrono::milliseconds millis(double seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(std::max(0.0, seconds) * 1000.0));
}

/// What the server wrote, fit for a log line: printable ASCII, at most 200 characters.
std::string printable(std::string_view text) {
    // The cut comes before the replacement, so the output has one character per input byte. Bytes
    // from 0x80 up fail the range test whether char is signed or not, so UTF-8 text turns into
    // question marks.
    std::string out;
    for (char c : text.substr(0, 200))
        out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    return out;
}

// Trims what std::to_string pads: 1.5 goes from "1.500000" to "1.5 s", and 10 goes from
// "10.000000" over "10." to "10 s". The dot stops the trimming, so zeros before it survive.
std::string seconds(double s) {
    std::string out = std::to_string(s);
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out + " s";
}

/// The socket goes quiet for at most this long: the server pings every few seconds, and this side
/// pings when nothing has come for half of it.
constexpr double IdleSeconds = 10;
// Bounds what a wrong or misbehaving host can make this side hold in memory; a longer body ends
// the read with an error.
constexpr std::size_t MaxAnswerBytes = 64 * 1024;

// Keeps a socket and its read buffer together under one shared_ptr. Pending handlers hold a copy,
// so both outlive conn_ being reset or replaced by the next socket.
struct Connection {
    explicit Connection(asio::io_context& io) : ws(io) {}
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
};

// The bytes are shared because a write in progress needs them even after closeSocket has removed
// the entry from the queue. An empty type also means that the frame is not carried over to another
// socket.
struct Outgoing {
    std::shared_ptr<const wire::Bytes> frame;
    std::string type; ///< empty for the protocol's own frames (join acknowledgement, leave)
};

} // namespace

// The link's state machine, to be touched only from the thread that runs io_. Each asynchronous
// handler holds a shared_ptr to it, so it lives until the last handler is gone, and each network
// handler first checks that its attempt is still the current one. It must be owned by a shared_ptr
// before start, as shared_from_this requires.
class RoomSession::Machine : public std::enable_shared_from_this<Machine> {
public:
    Machine(asio::io_context& io, ServerAddress server, RoomLink::Settings settings,
            std::shared_ptr<LinkInbox> inbox)
        : io_(io), server_(std::move(server)), settings_(settings), inbox_(std::move(inbox)), resolver_(io),
          attemptTimer_(io), retryTimer_(io), leaveTimer_(io) {}

    // Begins in Reserving. One time limit covers the host lookup, the connection, the POST and its
    // answer, because the same attempt number is passed along that whole chain.
    void start(JoinMethod method, std::string room, std::string body, std::string token) {
        method_ = method;
        room_ = std::move(room);
        body_ = std::move(body);
        seat_.reconnectionToken = std::move(token);
        phase_ = Phase::Reserving;
        const auto gen = beginAttempt(settings_.connectSeconds);
        resolver_.async_resolve(
            server_.host, std::to_string(server_.port),
            [self = shared_from_this(), gen](beast::error_code ec, tcp::resolver::results_type r) {
                if (self->stale(gen)) return;
                if (ec)
                    return self->failAttempt("cannot find the game server's host \"" + self->server_.host +
                                             "\" (" + ec.message() + ")");
                // Kept for the whole session: the matchmake request, the first socket and later
                // reconnections connect to these addresses without another lookup.
                self->endpoints_ = std::move(r);
                self->reserve(gen);
            });
    }

    // What happens depends on the phase: an open link queues the frame at once, a link being set
    // up or retaken holds it until joined() flushes it, and an idle or ending link drops it with a
    // warning.
    void send(wire::Bytes frame, std::string type) {
        Outgoing out{std::make_shared<const wire::Bytes>(std::move(frame)), std::move(type)};
        switch (phase_) {
        case Phase::Open:
            return enqueue(std::move(out));
        case Phase::Reserving:
        case Phase::Opening:
        case Phase::Reconnecting:
            // The limit drops the newest message and keeps the older ones. With maxWaiting at 2
            // and two messages held, the third is reported and discarded.
            if (waiting_.size() >= settings_.maxWaiting)
                return inbox_->warn("net: message \"" + out.type +
                                    "\" dropped: " + std::to_string(waiting_.size()) +
                                    " messages wait for the link to " + server_.hostPort() + " already");
            waiting_.push_back(std::move(out));
            return;
        case Phase::Idle:
        case Phase::Leaving:
        case Phase::Done:
            inbox_->warn("net: message \"" + out.type + "\" not sent: the link to " + server_.hostPort() +
                         " is closed");
            return;
        }
    }

    // Leaving an open room is a conversation: the leave frame goes out, and the link ends when the
    // server closes the socket or leaveSeconds run out. Before the join there is nobody to tell,
    // so the link finishes at once. A second call does nothing.
    void leave() {
        switch (phase_) {
        case Phase::Idle:
        case Phase::Leaving:
        case Phase::Done:
            return;
        case Phase::Open: {
            // Set before anything is queued, so that later sends are refused and the coming socket
            // end reads as a normal close instead of starting a reconnection.
            phase_ = Phase::Leaving;
            // Goes to the back of the queue, so messages sent before the leave are written first.
            enqueue({std::make_shared<const wire::Bytes>(wire::encodeCode(wire::Code::LeaveRoom)), {}});
            leaveTimer_.expires_after(millis(settings_.leaveSeconds));
            leaveTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (!ec && self->phase_ == Phase::Leaving) self->finish(LinkState::Closed, "");
            });
            return;
        }
        case Phase::Reserving:
        case Phase::Opening:
        case Phase::Reconnecting:
            finish(LinkState::Closed, "left before the join was done");
            return;
        }
    }

    /// Destruction: everything closes, nothing more is reported.
    void shutdown() {
        // Done comes first: handlers that still run find themselves stale, and a later finish()
        // returns before it could push an event.
        phase_ = Phase::Done;
        closeSocket();
        retryTimer_.cancel();
        leaveTimer_.cancel();
    }

private:
    // The usual path is Idle, Reserving, Opening, Open. A dropped link alternates between Open and
    // Reconnecting, a leave from Open passes through Leaving, and Done is final.
    enum class Phase { Idle, Reserving, Opening, Open, Reconnecting, Leaving, Done };

    // Cancelling cannot recall a handler that is already queued with a success code, so the number
    // is compared as well. Every handler that carries an attempt number must ask this before it
    // touches the machine.
    bool stale(uint64_t gen) const { return gen != attempt_ || phase_ == Phase::Done; }

    /// A new attempt: what the last one started can no longer act, and this one has `limit` seconds.
    uint64_t beginAttempt(double limit) {
        const uint64_t gen = ++attempt_;
        // Setting a new expiry cancels the wait of the previous attempt, whose handler then gets
        // an error and returns.
        attemptTimer_.expires_after(millis(limit));
        attemptTimer_.async_wait([self = shared_from_this(), gen, limit](beast::error_code ec) {
            if (ec || self->stale(gen)) return;
            // Closing raises attempt_, so the operations aborted here come back stale and do not
            // report a second failure.
            self->closeSocket();
            self->failAttempt("no answer from the game server at " + self->server_.hostPort() + " within " +
                              seconds(limit));
        });
        return gen;
    }

    // Uses a short-lived TCP connection of its own for the POST; the room's WebSocket is a
    // separate one opened later.
    void reserve(uint64_t gen) {
        auto stream = std::make_shared<beast::tcp_stream>(io_);
        // Lets closeSocket() abort the request. The handlers hold their own copy of the stream, so
        // resetting this one does not pull it from under them.
        http_ = stream;
        stream->async_connect(
            endpoints_, [self = shared_from_this(), gen, stream](beast::error_code ec, const tcp::endpoint&) {
                if (self->stale(gen)) return;
                if (ec)
                    return self->failAttempt("cannot connect to " + self->server_.hostPort() + " (" +
                                             ec.message() + ")");
                // async_write keeps only a reference to the request, so the handler holds it by
                // shared_ptr until the write is done.
                auto request = std::make_shared<http::request<http::string_body>>(
                    http::verb::post, matchmakeTarget(self->server_, self->method_, self->room_), 11);
                request->set(http::field::host, self->server_.hostPort());
                request->set(http::field::content_type, "application/json");
                request->set(http::field::accept, "application/json");
                request->keep_alive(false);
                request->body() = self->body_;
                // Must follow the assignment of the body, since it derives the Content-Length
                // header from it.
                request->prepare_payload();
                http::async_write(
                    *stream, *request, [self, gen, stream, request](beast::error_code ec, std::size_t) {
                        if (self->stale(gen)) return;
                        if (ec)
                            return self->failAttempt("the matchmake request to " + self->server_.hostPort() +
                                                     " failed (" + ec.message() + ")");
                        self->readAnswer(gen, stream);
                    });
            });
    }

    void readAnswer(uint64_t gen, std::shared_ptr<beast::tcp_stream> stream) {
        auto parser = std::make_shared<http::response_parser<http::string_body>>();
        // The parser enforces both limits while reading, so an oversized answer arrives below as
        // an error and fails the attempt.
        parser->body_limit(MaxAnswerBytes);
        parser->header_limit(16 * 1024);
        auto buffer = std::make_shared<beast::flat_buffer>();
        http::async_read(
            *stream, *buffer, *parser,
            [self = shared_from_this(), gen, stream, parser, buffer](beast::error_code ec, std::size_t) {
                if (self->stale(gen)) return;
                if (ec)
                    return self->failAttempt("the game server at " + self->server_.hostPort() +
                                             " sent no matchmake answer (" + ec.message() + ")");
                // The answer is complete by now, so an error while shutting the connection down
                // changes nothing and is dropped.
                beast::error_code ignored;
                stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
                stream->close();
                self->http_.reset();
                const auto& answer = parser->get();
                self->reserved(answer.result_int(), answer.body());
            });
    }

    // Turns the matchmaker's answer into an open socket or a final Refused; a refusal is not
    // retried. Code 0 without a seat is taken to mean that something other than a game server
    // answered, which is why that text points at the address.
    void reserved(unsigned status, const std::string& body) {
        const MatchmakeAnswer answer = readMatchmakeAnswer(status, body);
        const std::string what = std::string(joinMethodName(method_)) + " room \"" + room_ + "\"";
        if (!answer.seat) {
            if (answer.code == 0)
                return finish(LinkState::Refused, "the answer of " + server_.hostPort() + " to " + what +
                                                      " is not a game server's: " + answer.error +
                                                      " (check the server address)");
            return finish(LinkState::Refused, "the game server at " + server_.hostPort() + " refused to " +
                                                  what + ": " + printable(answer.error) + " (code " +
                                                  std::to_string(answer.code) + ")");
        }
        // The parsed seat has an empty reconnectionToken, so the one given to start() is saved
        // across the assignment. Without this a Reconnect would open its socket as a fresh join.
        const std::string token = seat_.reconnectionToken;
        seat_ = *answer.seat;
        seat_.reconnectionToken = token;
        phase_ = Phase::Opening;
        openSocket(seat_.reconnectionToken, settings_.connectSeconds);
    }

    // Used for the first join and for each retry. The limit runs from the TCP connection through
    // the handshake until the server's join frame reaches joined(), not merely until the socket is
    // open.
    void openSocket(const std::string& token, double limit) {
        // Must come before beginAttempt(): closing raises attempt_ and cancels the timer, which
        // would kill the attempt just begun.
        closeSocket();
        const auto gen = beginAttempt(limit);
        // A refusal from an earlier socket must not decide how the end of this one is read.
        refusal_.clear();
        auto conn = std::make_shared<Connection>(io_);
        conn_ = conn;
        const std::string target = roomTarget(server_, seat_, token);
        beast::get_lowest_layer(conn->ws).async_connect(
            endpoints_,
            [self = shared_from_this(), gen, conn, target](beast::error_code ec, const tcp::endpoint&) {
                if (self->stale(gen)) return;
                if (ec)
                    return self->failAttempt("cannot connect to " + self->server_.hostPort() + " (" +
                                             ec.message() + ")");
                // Handshake limit, idle limit and keep-alive pings, in that order. They are set
                // before the handshake so that it is covered too.
                websocket::stream_base::timeout timeouts{millis(self->settings_.connectSeconds),
                                                         millis(IdleSeconds), true};
                conn->ws.set_option(timeouts);
                conn->ws.read_message_max(self->settings_.maxMessageBytes);
                conn->ws.binary(true);
                conn->ws.async_handshake(
                    self->server_.hostPort(), target, [self, gen, conn](beast::error_code ec) {
                        if (self->stale(gen)) return;
                        if (ec)
                            return self->failAttempt("the room's socket at " + self->server_.hostPort() +
                                                     " refused the handshake (" + ec.message() + ")");
                        self->readNext(gen, conn);
                    });
            });
    }

    // Reads one message, handles it and starts the next read, so there is a single read on the
    // stream at a time, as Beast requires. The loop stops when the attempt goes stale or the
    // socket ends.
    void readNext(uint64_t gen, std::shared_ptr<Connection> conn) {
        conn->ws.async_read(conn->buffer, [self = shared_from_this(), gen, conn](beast::error_code ec,
                                                                                 std::size_t) {
            if (self->stale(gen)) return;
            if (ec) return self->socketEnded(*conn, ec);
            const auto data = conn->buffer.cdata();
            // A view into the buffer, valid only until consume() below. The decoded frame is
            // handled after that and so may not point into it.
            const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data.data()), data.size());
            std::string why;
            auto frame = wire::decodeServerFrame(bytes, &why);
            conn->buffer.consume(conn->buffer.size());
            if (frame)
                self->handle(std::move(*frame));
            else
                self->inbox_->warn("net: dropped " + printable(why) + " from " + self->server_.hostPort());
            // handle() may have finished the link, for example on a leave frame before the join,
            // and then no further read may start.
            if (!self->stale(gen)) self->readNext(gen, conn);
        });
    }

    // Join, leave and ping frames are dealt with here; the other kinds become an event for the
    // game. Messages and state that arrive during Leaving are still passed on.
    void handle(wire::ServerFrame frame) {
        using Kind = wire::ServerFrame::Kind;
        LinkEvent event;
        switch (frame.kind) {
        case Kind::Joined:
            return joined(std::move(frame.token));
        case Kind::Error:
            // Before the join an error frame is only remembered: socketEnded() reads it when the
            // socket closes and reports a refusal with this text. After the join it becomes an
            // event and the link stays up.
            if (phase_ == Phase::Opening || phase_ == Phase::Reconnecting) {
                refusal_ = printable(frame.text) + " (code " + std::to_string(frame.code) + ")";
                return;
            }
            inbox_->warn("net: room \"" + room_ + "\" reported an error: " + printable(frame.text) +
                         " (code " + std::to_string(frame.code) + ")");
            event.kind = LinkEvent::Kind::ServerError;
            event.code = frame.code;
            event.text = std::move(frame.text);
            break;
        case Kind::Leave:
            // Answers with a leave frame of its own when the room is open, then waits for the
            // socket to end.
            return leave();
        case Kind::Ping:
            return;
        case Kind::Message:
            event.kind = LinkEvent::Kind::Message;
            event.type = std::move(frame.text);
            event.numericType = frame.numericType;
            event.payload = std::move(frame.payload);
            break;
        case Kind::MessageBytes:
            event.kind = LinkEvent::Kind::MessageBytes;
            event.type = std::move(frame.text);
            event.numericType = frame.numericType;
            event.bytes = std::move(frame.bytes);
            break;
        case Kind::State:
            event.kind = LinkEvent::Kind::RoomState;
            event.code = frame.code;
            event.bytes = std::move(frame.bytes);
            break;
        }
        inbox_->push(std::move(event));
    }

    // Completes a join, first or repeated. attempt_ stays unchanged on purpose: the read loop that
    // delivered this frame carries that number and has to go on.
    void joined(std::string token) {
        if (phase_ != Phase::Opening && phase_ != Phase::Reconnecting) return; // a repeated join frame
        attemptTimer_.cancel();
        // Has to be read before the phase changes on the next line.
        const bool again = phase_ == Phase::Reconnecting;
        phase_ = Phase::Open;
        retries_ = 0;
        token_ = std::move(token);
        // The queue is empty at this point, so the acknowledgement is the first frame on the new
        // socket, followed by the held messages in their order.
        enqueue({std::make_shared<const wire::Bytes>(wire::encodeCode(wire::Code::JoinRoom)), {}});
        while (!waiting_.empty()) {
            enqueue(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        LinkEvent event;
        event.kind = LinkEvent::Kind::State;
        event.state = LinkState::Connected;
        event.text = again ? "took the seat again" : "";
        event.roomId = seat_.roomId;
        event.sessionId = seat_.sessionId;
        // The game gets the room id in front of the token, such as "r1:abc", while token_ keeps
        // only "abc" for this machine's own retries.
        event.reconnectionToken = seat_.roomId + ":" + token_;
        inbox_->push(std::move(event));
    }

    void enqueue(Outgoing out) {
        queue_.push_back(std::move(out));
        pump();
    }

    // Starts the next write if none is running. Beast allows one write at a time per stream, so
    // writing_ guards it and each completed write calls back here until the queue is empty.
    void pump() {
        if (writing_ || queue_.empty() || !conn_) return;
        writing_ = true;
        auto frame = queue_.front().frame;
        conn_->ws.async_write(asio::buffer(*frame), [self = shared_from_this(), gen = attempt_, conn = conn_,
                                                     frame](beast::error_code ec, std::size_t) {
            if (self->stale(gen)) return;
            self->writing_ = false;
            if (ec) return; // the read side sees the socket end and says why
            // Popped only after success: if a write reports an error, its frame is still at the
            // front when closeSocket() sorts out the queue.
            self->queue_.pop_front();
            self->pump();
        });
    }

    // Decides between retry and end from the phase and the close code. It takes the connection as
    // a parameter because conn_ is reset midway; the read handler's copy keeps it and its close
    // reason alive.
    void socketEnded(Connection& conn, beast::error_code ec) {
        // An end without a close frame keeps this code, so in Open a broken connection leads to a
        // reconnection.
        uint16_t code = wire::close::Abnormal;
        std::string detail;
        if (ec == websocket::error::closed) {
            code = conn.ws.reason().code;
            detail = "closed with code " + std::to_string(code);
            if (!conn.ws.reason().reason.empty()) detail += ": " + printable(conn.ws.reason().reason.c_str());
        } else if (ec == websocket::error::message_too_big) {
            detail = "the server sent a message of more than " + std::to_string(settings_.maxMessageBytes) +
                     " bytes";
        } else {
            detail = ec.message();
        }
        closeSocket();
        switch (phase_) {
        case Phase::Leaving:
            return finish(LinkState::Closed, "");
        case Phase::Opening:
            if (!refusal_.empty())
                return finish(LinkState::Refused, "the game server at " + server_.hostPort() +
                                                      " refused to join room \"" + room_ + "\": " + refusal_);
            return failAttempt("the room's socket at " + server_.hostPort() + " closed before the join (" +
                               detail + ")");
        case Phase::Reconnecting:
            // A server that has given the seat away will not change its answer, so this ends the
            // link at once. Other failures here are retried until the deadline.
            if (!refusal_.empty() || code == wire::close::FailedToReconnect)
                return finish(LinkState::Lost, "the game server at " + server_.hostPort() +
                                                   " no longer holds this seat" +
                                                   (refusal_.empty() ? "" : ": " + refusal_));
            return scheduleRetry(detail);
        case Phase::Open:
            if (code == wire::close::GoingAway || code == wire::close::NoStatus ||
                code == wire::close::Abnormal || code == wire::close::MayTryReconnect)
                return beginReconnect(detail);
            if (code == wire::close::Consented)
                return finish(LinkState::Closed, "the server closed the room");
            return finish(LinkState::Lost,
                          "the game server at " + server_.hostPort() + " closed the link (" + detail + ")");
        default:
            return;
        }
    }

    /// An attempt failed: a reconnection tries again, anything else is over.
    void failAttempt(const std::string& detail) {
        closeSocket();
        if (phase_ == Phase::Reconnecting) return scheduleRetry(detail);
        if (phase_ == Phase::Leaving) return finish(LinkState::Closed, "");
        finish(LinkState::Lost, detail + ": check the server address and that the game server runs on port " +
                                    std::to_string(server_.port));
    }

    void beginReconnect(const std::string& detail) {
        phase_ = Phase::Reconnecting;
        // Set once per drop and not moved by retries, so reconnectSeconds limits the whole effort
        // and not a single attempt.
        deadline_ = Clock::now() + millis(settings_.reconnectSeconds);
        retries_ = 0;
        inbox_->warn("net: the link to " + server_.hostPort() + " dropped (" + detail +
                     "): taking the seat again for " + seconds(settings_.reconnectSeconds));
        LinkEvent event;
        event.kind = LinkEvent::Kind::State;
        event.state = LinkState::Reconnecting;
        event.text = detail;
        inbox_->push(std::move(event));
        scheduleRetry(detail);
    }

    // Reached after a drop and after each failed retry; the deadline, not a number of tries, ends
    // the loop.
    void scheduleRetry(const std::string& detail) {
        const auto now = Clock::now();
        if (now >= deadline_)
            return finish(LinkState::Lost, "the link to " + server_.hostPort() +
                                               " did not come back within " +
                                               seconds(settings_.reconnectSeconds) + " (" + detail +
                                               "): check the network and that the game server runs");
        // As the server's own client does: 100 ms doubling, at most 5 s, and never past the deadline.
        auto delay = std::chrono::milliseconds(100LL << std::min(retries_, 6));
        delay = std::min(delay, std::chrono::milliseconds(5000));
        delay = std::min(delay, std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now));
        ++retries_;
        retryTimer_.expires_after(delay);
        retryTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->phase_ != Phase::Reconnecting) return;
            const double left = std::chrono::duration<double>(self->deadline_ - Clock::now()).count();
            // An attempt gets the time left, at most connectSeconds. The floor of 0.05 s gives a
            // timer that fires right at the deadline one brief last try.
            self->openSocket(self->token_, std::min(self->settings_.connectSeconds, std::max(left, 0.05)));
        });
    }

    /// Stops what is under way; the frames written so far stay written, the rest wait for the next socket.
    void closeSocket() {
        // Comes first, so that the handlers woken by the cancellations and closes below are
        // already stale.
        ++attempt_;
        attemptTimer_.cancel();
        resolver_.cancel();
        if (http_) {
            http_->close();
            http_.reset();
        }
        if (conn_) {
            beast::get_lowest_layer(conn_->ws).close();
            conn_.reset();
        }
        // The front frame was handed to the socket with no word on its fate. Sending it again
        // could deliver it twice, so it is dropped and, if it has a name, reported.
        if (writing_ && !queue_.empty()) {
            if (!queue_.front().type.empty())
                inbox_->warn("net: message \"" + queue_.front().type + "\" may not have reached " +
                             server_.hostPort() + " before the link dropped");
            queue_.pop_front();
        }
        writing_ = false;
        // Walking backwards while pushing to the front keeps the order: with B and C unsent and D
        // waiting, the result is B, C, D. Unnamed protocol frames belong to the old socket and are
        // left out.
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
            if (!it->type.empty()) waiting_.push_front(std::move(*it));
        queue_.clear();
    }

    // The one way to a reported end: it pushes a single final State event, and the Done check
    // makes further calls harmless.
    void finish(LinkState state, const std::string& text) {
        if (phase_ == Phase::Done) return;
        // Runs before waiting_ is counted because it moves unsent frames there, so the warning
        // includes them.
        closeSocket();
        retryTimer_.cancel();
        leaveTimer_.cancel();
        phase_ = Phase::Done;
        if (!waiting_.empty() && state != LinkState::Closed)
            inbox_->warn("net: " + std::to_string(waiting_.size()) + " messages not sent: the link to " +
                         server_.hostPort() + " is " + linkStateName(state));
        waiting_.clear();
        if (state == LinkState::Refused || state == LinkState::Lost) inbox_->warn("net: " + text);
        LinkEvent event;
        event.kind = LinkEvent::Kind::State;
        event.state = state;
        event.text = text;
        inbox_->push(std::move(event));
    }

    // Only a reference: the io_context must outlive the machine.
    asio::io_context& io_;
    ServerAddress server_;
    RoomLink::Settings settings_;
    std::shared_ptr<LinkInbox> inbox_;
    tcp::resolver resolver_;
    tcp::resolver::results_type endpoints_;
    asio::steady_timer attemptTimer_, retryTimer_, leaveTimer_;
    std::shared_ptr<beast::tcp_stream> http_;
    std::shared_ptr<Connection> conn_;

    Phase phase_ = Phase::Idle;
    uint64_t attempt_ = 0; ///< handlers of an earlier attempt find it changed and do nothing
    JoinMethod method_ = JoinMethod::JoinOrCreate;
    std::string room_, body_;
    // From the matchmake answer; retries reuse its ids without a new POST.
    SeatReservation seat_;
    std::string token_;   ///< the reconnection token of the last join (without "roomId:")
    std::string refusal_; ///< the error the server sent before closing a join, if any
    Clock::time_point deadline_;
    int retries_ = 0;
    std::deque<Outgoing> queue_;   ///< on the socket, in order; the front is being written while writing_
    std::deque<Outgoing> waiting_; ///< sent before the socket was ready
    bool writing_ = false;
};

// Members are destroyed in reverse order, so io, declared first, outlives the guard and machine
// that depend on it. The guard keeps run() from returning while nothing is pending, for instance
// before start().
struct RoomSession::Worker {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::shared_ptr<Machine> machine;
    std::thread thread;
};

RoomSession::RoomSession(ServerAddress server, RoomLink::Settings settings, std::shared_ptr<LinkInbox> inbox)
    : worker_(std::make_unique<Worker>()) {
    // Built before the thread starts; from then on the machine is used only through work posted to
    // io.
    worker_->machine = std::make_shared<Machine>(worker_->io, std::move(server), settings, std::move(inbox));
    worker_->thread = std::thread([w = worker_.get()] { w->io.run(); });
}

RoomSession::~RoomSession() {
    // Shutdown runs on the worker thread like all other use of the machine. stop() then makes
    // run() return without waiting for the aborted operations.
    asio::post(worker_->io, [m = worker_->machine, io = &worker_->io] {
        m->shutdown();
        io->stop();
    });
    worker_->guard.reset();
    // Blocks until the posted shutdown has run, which keeps the raw io pointer in that lambda
    // valid.
    worker_->thread.join();
    worker_->machine.reset();
}

// The arguments are moved into the posted lambda, so the caller's strings need not outlive the
// call. It is mutable so they can be moved on into the machine.
void RoomSession::start(JoinMethod method, std::string room, std::string body,
                        std::string reconnectionToken) {
    asio::post(worker_->io, [m = worker_->machine, method, room = std::move(room), body = std::move(body),
                             token = std::move(reconnectionToken)]() mutable {
        m->start(method, std::move(room), std::move(body), std::move(token));
    });
}

void RoomSession::send(std::vector<uint8_t> frame, std::string type) {
    asio::post(worker_->io,
               [m = worker_->machine, frame = std::move(frame), type = std::move(type)]() mutable {
                   m->send(std::move(frame), std::move(type));
               });
}

void RoomSession::leave() {
    // The copied shared_ptr keeps the machine alive until the call has run.
    asio::post(worker_->io, [m = worker_->machine] { m->leave(); });
}

} // namespace fb::net
