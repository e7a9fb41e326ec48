#include "tests/standin/RawConnection.h"
#include "tests/standin/StandinFixture.h"

#include "tools/standin-server/standin/RequestFrame.h"

#include <cstdio>

namespace {

// The account number the tests here register, sign up or pay from.
const std::string robustnessPhone = "13900000009";

}

using Robustness = StandinFixture;

TEST_F(Robustness, DigestIsUpperCaseHexMd5)
{
    // The digest must come out as 32 upper-case hex characters; the "h in lower case" case below
    // depends on the server comparing it case by case.
    EXPECT_EQ(standin::RequestFrame::md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST_F(Robustness, BadFramesAreRefusedAndChangeNothing)
{
    // `good` is a correctly signed register request for device 1 carrying the SMS code with "_ios"
    // appended. Each case spoils one field of a copy of it.
    std::string code = smsCode(robustnessPhone);
    Fields good = signedFields({ { "account", robustnessPhone }, { "password", "secret12" }, { "code", code + "_ios" } }, device(1));
    // `other` is a well-formed uuid from another device, so swapping it in passes the form check
    // and fails only the signature.
    std::string other = device(2);

    const struct {
        const char* name;
        const char* key;
        const char* value; // nullptr drops the field
    } cases[] = {
        { "no c", "c", nullptr },
        { "c not apple", "c", "android" },
        { "no t", "t", nullptr },
        { "t of 13 digits", "t", "2016010508000" },
        { "t with a letter", "t", "2016010508000x" },
        { "no h", "h", nullptr },
        { "h in lower case", "h", "lower" },
        { "h of another text", "h", "00000000000000000000000000000000" },
        { "no uuid", "uuid", nullptr },
        { "uuid not of the app's form", "uuid", "not-a-device" },
        { "uuid changed after signing", "uuid", other.c_str() },
        { "no v", "v", nullptr },
        { "v changed after signing", "v", "9.9.9" },
    };
    for (const auto& test : cases) {
        Fields fields = good;
        // "lower" is a marker, not a value: it lowercases the real digest, so only the case of `h`
        // is wrong.
        if (test.value && std::string(test.value) == "lower") {
            for (char& c : fields["h"])
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (test.value) {
            fields[test.key] = test.value;
        } else {
            fields.erase(test.key);
        }
        // The spoilt fields go out exactly as encoded, so the server sees the frame the case left.
        Answer answer = postBody("/app188/register.kvel", encodeForm(fields));
        // Every frame refusal is HTTP 400 with result 10099 and a message.
        EXPECT_EQ(answer.status, 400) << test.name;
        EXPECT_EQ(answer.result(), 10099) << test.name;
        EXPECT_TRUE(answer.body.contains("msg")) << test.name;
    }
    // A repeated field is refused too, whichever copy is right.
    EXPECT_EQ(postBody("/app188/register.kvel", encodeForm(good) + "&c=apple").status, 400);

    // Nothing above used up the code or made the account.
    EXPECT_EQ(post("login", { { "account", robustnessPhone }, { "password", "secret12" } }, device(1)).result(), 11001);
    // The same untouched frame now registers, so the refusals before it consumed nothing.
    EXPECT_EQ(postBody("/app188/register.kvel", encodeForm(good)).result(), 10000);
}

TEST_F(Robustness, MalformedBodiesNeverCrashTheServer)
{
    // A valid signed frame with no action fields. Most cases append one bad field to it, so only
    // that field can be the cause of the refusal.
    std::string frame = encodeForm(signedFields({}, device(1)));
    // The limit pair shows the boundary: a body of exactly maxBodyBytes is read and then refused
    // as no form (400), while one byte more is refused for its size (413).
    static const struct {
        const char* name;
        std::string body;
        int status;
    } cases[] = {
        { "empty", "", 400 },
        { "separators only", "&&&==&", 400 },
        { "cut escape", frame + "&account=%4", 400 },
        { "bad escape", frame + "&account=%zz", 400 },
        { "not UTF-8 when decoded", frame + "&account=%FF%FE", 400 },
        { "raw bytes that are not UTF-8", frame + "&account=\xC3\x28\xA0\xA1", 400 },
        { "overlong UTF-8", frame + "&account=%C0%AF", 400 },
        { "UTF-16 surrogate", frame + "&account=%ED%A0%80", 400 },
        { "NUL inside a value", frame + "&account=138%0000", 400 },
        { "field name with a space", frame + "&acc%20ount=1", 400 },
        { "value over 1 KiB", frame + "&account=" + std::string(1025, '1'), 400 },
        { "too many fields", [&] {
             std::string body = frame;
             // Forty extra fields on top of the frame's own push the count past the server's limit
             // on fields.
             for (int i = 0; i < 40; ++i)
                 body += "&f" + std::to_string(i) + "=1";
             return body;
         }(),
            400 },
        { "JSON instead of a form", R"({"account":"13800000000"})", 400 },
        { "JSON nested 20 000 levels", [] {
             std::string body;
             // 20 000 openings closed by 20 000 braces. Like any non-form body it must get a plain
             // 400, and the depth must not bring the server down.
             for (int i = 0; i < 20000; ++i)
                 body += "{\"a\":";
             return body + "1" + std::string(20000, '}');
         }(),
            400 },
        { "body at the limit", std::string(standin::HttpLimits::maxBodyBytes, 'a'), 400 },
        { "body over the limit", std::string(standin::HttpLimits::maxBodyBytes + 1, 'a'), 413 },
        // 9000 bytes as the app sends it: over the HTTP layer's own limit for forms.
        { "a nickname of 1000 characters", frame + "&nickname=" + [] {
             std::string name;
             for (int i = 0; i < 1000; ++i)
                 name += "%E5%AD%97"; // 字
             return name;
         }(),
            400 },
    };
    // Whatever the failure, the reply is a JSON object whose result is not the success code 10000.
    for (const auto& test : cases) {
        Answer answer = postBody("/app188/getConfig.kvel", test.body);
        EXPECT_EQ(answer.status, test.status) << test.name;
        EXPECT_TRUE(answer.body.is_object()) << test.name;
        EXPECT_NE(answer.result(), 10000) << test.name;
    }

    // Well-framed requests with absurd values get an action's failure, not a fault.
    signUp(robustnessPhone, "secret12", device(1));
    // These frames are sound, so failures come back as the action's result code: 10001 in general,
    // 18001 for a payout. 9223372036854775808 is one past the largest signed 64-bit value. The
    // nickname and address cases hold only white space such as a no-break or ideographic space.
    static const struct {
        const char* action;
        Fields fields;
        int result;
    } values[] = {
        { "getMyLijinRecordByIndex", { { "index", "99999999999999999999999" } }, 10001 },
        { "getMyLijinRecordByIndex", { { "index", "-1" } }, 10001 },
        { "wxinShareAdList", { { "index", "1e9" } }, 10001 },
        { "appadForSingle", { { "appId", "9223372036854775808" } }, 10001 },
        { "getDuiHuanItemInfoDetail", { { "itemId", "" } }, 10001 },
        { "lijinDuiHuan", { { "itemId", "1" }, { "count", "1000000000" }, { "aliName", "张三" }, { "aliAccount", "a@b.c" } }, 18001 },
        { "lijinDuiHuan", { { "itemId", "1" }, { "count", "1" }, { "aliName", " " }, { "aliAccount", "a@b.c" } }, 18001 },
        { "submitDetailInfo", { { "nickname", std::string(200, 'x') }, { "sex", "1" }, { "address", "北京" } }, 10001 },
        { "submitDetailInfo", { { "nickname", "小明" }, { "sex", "3" }, { "address", "北京" } }, 10001 },
        { "submitDetailInfo", { { "nickname", "\u00a0\u3000\u2003" }, { "sex", "1" }, { "address", "北京" } }, 10001 },
        { "submitDetailInfo", { { "nickname", "小明" }, { "sex", "1" }, { "address", "\u3000" } }, 10001 },
        { "lijinDuiHuan", { { "itemId", "1" }, { "count", "1" }, { "aliName", "\u00a0" }, { "aliAccount", "a@b.c" } }, 18001 },
        { "iosAdClick", { { "adId", "-301" } }, 10001 },
    };
    // An action's failure is carried in `result`; the HTTP status stays 200.
    for (const auto& test : values) {
        Fields fields = test.fields;
        fields["account"] = robustnessPhone;
        Answer answer = post(test.action, fields, device(1));
        EXPECT_EQ(answer.status, 200) << test.action;
        EXPECT_EQ(answer.result(), test.result) << test.action;
    }
    // A new account holds 3.0, so any refused payout that had charged would show here.
    Answer money = post("myMoney", { { "account", robustnessPhone } }, device(1));
    EXPECT_DOUBLE_EQ(money.body.at("userMoney").at("lijin").get<double>(), 3.0) << "no refused request paid or charged";
}

// A payout to an Alipay name or account that shows nothing used to be paid when it held
// no white space: zero-width or format characters, a Hangul filler. It names nobody, as
// the app's own check means it, and neither does one that runs onto a second line.
TEST_F(Robustness, APayoutToANameOrAccountThatShowsNothingIsRefused)
{
    signUp(robustnessPhone, "secret12", device(1));
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        { "a zero-width space", "\u200b" },
        { "a byte order mark", "\ufeff" },
        { "a Hangul filler", "\u3164" },
        { "a soft hyphen", "\u00ad" },
        { "a right-to-left override", "\u202e" },
        { "a zero-width joiner and a word joiner", "\u200d\u2060" },
        { "a tag character", "\U000E0041" },
        { "white space and format characters", " \u3000\u200b\u00a0\ufeff" },
        { "a C1 control character", "\u0090" },
        { "a line break at the end", "zs@example.com\n" },
        { "a carriage return inside", "zs\rexample" },
        { "a line separator inside", "zs\u2028example" },
        { "a next line inside", "zs\u0085example" },
    };
    // Item 3 costs 2 yuan of the 3 a new account holds.
    auto pay = [&](const std::string& name, const std::string& account) {
        // Only the name or the account under test varies; item, count and the other field stay
        // valid, so 18001 can only come from the text.
        Fields payout { { "account", robustnessPhone }, { "itemId", "3" }, { "count", "1" }, { "aliName", name }, { "aliAccount", account } };
        return post("lijinDuiHuan", payout, device(1)).result();
    };
    for (const auto& test : cases) {
        // Each text is tried in both places, with the other field valid.
        EXPECT_EQ(pay(test.text, "zs@example.com"), 18001) << "as the name: " << test.name;
        EXPECT_EQ(pay("张三", test.text), 18001) << "as the account: " << test.name;
    }
    // What shows something is paid, whatever else it holds.
    EXPECT_EQ(pay("\u200f张三", "z\u200bs@example.com"), 10000);
    // Only the last payout went through: 3 − 2 = 1.
    Answer money = post("myMoney", { { "account", robustnessPhone } }, device(1));
    EXPECT_DOUBLE_EQ(money.body.at("userMoney").at("lijin").get<double>(), 1.0) << "one payout, the last";
}

// Requests whose body cannot be told apart from the next request, or that is too large,
// are refused before the body is read, and their connection is closed so that nothing of
// them is taken for a request. Every refusal is logged with its reason.
TEST_F(Robustness, FramingRefusalsCloseTheConnectionAndAreLogged)
{
    // 17 bytes, which is why the cases declare Content-Length: 17.
    const std::string form = "phone=13900000010";
    // The head has no blank line yet; each case adds its own headers and the blank line.
    const std::string head = "POST /standin/sms/send HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const std::string overLimit = std::string(standin::HttpLimits::maxBodyBytes + 1, 'a');
    const std::string megabyte(1024 * 1024, 'A');
    // Lower-case hex with no leading zeros: a 17-byte body gives "11".
    auto chunkSize = [](const std::string& body) {
        char size[20];
        std::snprintf(size, sizeof size, "%zx", body.size());
        return std::string(size);
    };
    // One data chunk, then the zero chunk with no trailer.
    auto chunked = [&](const std::string& body) { return chunkSize(body) + "\r\n" + body + "\r\n0\r\n\r\n"; };
    const std::string chunkedHead = head + "Transfer-Encoding: chunked\r\n\r\n";
    // A GET whose body is a request of its own: read as a second request wherever the
    // length that frames it is lost.
    const std::string smuggled = "GET /standin/web/ad301.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string getHead = "GET /standin/web/ad301.html HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The smuggled GET is exactly the body a Content-Length with this value would frame.
    const std::string smuggledLength = std::to_string(smuggled.size());
    // A GET of 100 header lines and 65536 bytes in all, at both limits of a head, with
    // `over` bytes more.
    auto headAtLimits = [&](size_t over) {
        std::string text = getHead + "Connection: close\r\n";
        for (size_t line = 2; line < standin::HttpLimits::maxHeaderLines; ++line) {
            std::string name = "X-Pad-" + std::to_string(line) + ": ";
            // Spreads what is left, less 2 for the closing blank line, over the lines still to
            // come. Recomputing each time puts the division's remainder into the last line, so the
            // head ends exactly at maxHeadBytes.
            size_t bytes = (standin::HttpLimits::maxHeadBytes - 2 - text.size()) / (standin::HttpLimits::maxHeaderLines - line);
            // `bytes` includes the name and the CRLF. Only the last line gets the `over` extra
            // bytes, so over = 1 goes one byte past the limit while the line count stays the same.
            text += name + std::string(bytes - name.size() - 2 + (line + 1 == standin::HttpLimits::maxHeaderLines ? over : 0), 'a') + "\r\n";
        }
        return text + "\r\n";
    };
    // Header lines after `head` up to `lines` in all, each `bytes` long.
    auto headerLines = [&](size_t lines, size_t bytes) {
        std::string text;
        for (size_t i = 2; i < lines; ++i) {
            std::string name = "X-Line-" + std::to_string(i) + ": ";
            text += name + std::string(bytes - name.size() - 2, 'a') + "\r\n";
        }
        return text;
    };
    static const struct {
        const char* name;
        std::string request;
        int status;
        const char* logged;
    } cases[] = {
        { "two lengths", head + "Content-Length: 5\r\nContent-Length: 17\r\n\r\n" + form, 400, "400 Content-Length given 2 times" },
        { "a length that is no number", head + "Content-Length: 1e3\r\n\r\n" + form, 400, "400 Content-Length 1e3 is not a number" },
        { "a negative length", head + "Content-Length: -1\r\n\r\n" + form, 400, "400 Content-Length -1 is not a number" },
        { "a length and a coding", head + "Content-Length: 17\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(form), 400,
            "400 both Content-Length and Transfer-Encoding" },
        { "no length", head + "\r\n" + form, 411, "411 POST without Content-Length" },
        { "a length over the limit", head + "Content-Length: " + std::to_string(overLimit.size()) + "\r\n\r\n" + overLimit, 413,
            "413 body of 131073 bytes, over 131072" },
        { "chunks over the limit", chunkedHead + chunked(overLimit), 413, "413 body over 131072 bytes" },
        { "junk after a chunk's data", chunkedHead + chunkSize(form) + "\r\n" + form + "JUNK0\r\n\r\n", 400,
            "400 chunk data does not end where its size says" },
        { "a chunk's data longer than its size", chunkedHead + "5\r\n" + form + "\r\n0\r\n\r\n", 400,
            "400 chunk data does not end where its size says" },
        { "a chunk size with a sign", chunkedHead + "+" + chunked(form), 400, "400 chunk size is not hexadecimal" },
        { "a chunk size that is no number", chunkedHead + "zz\r\n" + form + "\r\n0\r\n\r\n", 400, "400 chunk size is not hexadecimal" },
        { "a trailer after the last chunk", chunkedHead + chunkSize(form) + "\r\n" + form + "\r\n0\r\nX-Trailer: 1\r\n\r\n", 400,
            "400 trailer after the last chunk" },
        { "a coding other than chunked", head + "Transfer-Encoding: gzip\r\n\r\n" + form, 501, "501 Transfer-Encoding gzip not supported" },
        { "chunked given twice", head + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(form), 400,
            "400 Transfer-Encoding given 2 times" },
        { "a NUL in a header value", head + "X-Note: a" + std::string(1, '\0') + "b\r\nContent-Length: 17\r\n\r\n" + form, 400,
            "400 header X-Note holds a control character" },
        { "a request line of a megabyte", "GET /standin/sms?phone=" + megabyte + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 414,
            "414 request line over 65536 bytes" },
        { "a method of a megabyte", megabyte + " /standin/sms HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400, "400 method over 65536 bytes" },
        { "endless headers", head + [] {
             std::string lines;
             // Each line is a dozen bytes or so, so the line limit trips long before the byte
             // limits, as the expected reason says.
             for (int i = 0; lines.size() <= standin::HttpLimits::maxRequestBytes; ++i)
                 lines += "X-Line-" + std::to_string(i) + ": 1\r\n";
             return lines;
         }() + "Content-Length: 17\r\n\r\n" + form,
            431, "431 head over 100 header lines" },
        { "one header line too many", head + headerLines(standin::HttpLimits::maxHeaderLines, 16) + "Content-Length: 17\r\n\r\n" + form, 431,
            "431 head over 100 header lines" },
        { "a head one byte over its limit", headAtLimits(1), 431, "431 head over 65536 bytes" },
        { "a head of long lines over its bytes", head + headerLines(20, 4000) + "Content-Length: 17\r\n\r\n" + form, 431,
            "431 head over 65536 bytes" },
        { "a blank before a colon", getHead + "Content-Length : " + smuggledLength + "\r\n\r\n" + smuggled, 400,
            "400 blank before the colon of header Content-Length" },
        { "a length on a folded line", getHead + "X-Note: a\r\n Content-Length: " + smuggledLength + "\r\n\r\n" + smuggled, 400,
            "400 header line folded onto the one before" },
        { "a length on a line ended by LF alone", getHead + "Content-Length: " + smuggledLength + "\n\r\n" + smuggled, 400,
            "400 header line not ended by CRLF" },
        { "a header line without a colon", head + "Content-Length 17\r\n\r\n" + form, 400, "400 header line Content-Length 17 without a colon" },
        { "a header name that is not a token", head + "X Note: 1\r\nContent-Length: 17\r\n\r\n" + form, 400, "400 header name X Note is not a token" },
        { "a length in escapes", head + "Content-Length: %31%37\r\n\r\n" + form, 400, "400 Content-Length %31%37 is not a number" },
        // The HTTP layer drops a line with an empty value.
        { "a length of blanks only", head + "Content-Length: \t\r\n\r\n" + form, 400, "400 header Content-Length without a value" },
        { "a coding without a value", head + "Transfer-Encoding:\r\n\r\n" + chunked(form), 400, "400 header Transfer-Encoding without a value" },
        { "a coding in escapes", head + "Transfer-Encoding: %63hunked\r\n\r\n" + chunked(form), 400,
            "400 Transfer-Encoding %63hunked is not a plain coding" },
        { "chunks too small for their framing", head + "Transfer-Encoding: chunked\r\n\r\n" + [] {
             std::string chunks;
             // Each chunk carries one byte of data in some thirty bytes of framing, so the body
             // stays small while the request grows past maxRequestBytes.
             while (chunks.size() <= standin::HttpLimits::maxRequestBytes)
                 chunks += "1;x=yyyyyyyyyyyyyyyyyyyyyyy\r\na\r\n";
             return chunks + "0\r\n\r\n";
         }(),
            400, "400 request over 262144 bytes" },
        { "a request line that does not parse", "POST /standin/sms/send\r\nContent-Length: 17\r\n\r\n" + form, 400, "400 malformed request line or headers" },
        { "a multipart body", "POST /standin/sms/send HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: 44\r\n\r\n--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n",
            415, "415 multipart body" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh connection per case, since each refusal closes its own.
        RawConnection connection(m_server->port());
        // A second request behind the first: it must never be answered.
        connection.send(test.request + "GET /standin/sms?phone=13900000010 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // The server must close the connection itself; a connection left open until the limit
        // fails the test.
        ASSERT_TRUE(connection.readUntilClosed(std::chrono::seconds(30)));
        EXPECT_EQ(connection.status(), test.status);
        // A status line is allowed only at offset 0; any later one would mean the trailing GET was
        // answered.
        EXPECT_EQ(connection.received().find("HTTP/1.1", 1), std::string::npos) << connection.received();
        EXPECT_NE(connection.received().find("\"result\":10099"), std::string::npos) << connection.received();
        // Every refusal carries 10099 in its JSON body and leaves a log line with its reason.
        EXPECT_NE(loggedLine(std::string(" from 127.0.0.1: ") + test.logged), "");
    }
    // None of them was taken for a request for a code.
    auto answer = httplib::Client("127.0.0.1", m_server->port()).Get("/standin/sms?phone=13900000010");
    ASSERT_TRUE(answer);
    // The same lookup answers 200 once a send has gone through, as the sound request below shows;
    // 404 is its answer for a number with no code.
    EXPECT_EQ(answer->status, 404);

    // The same form, framed soundly in two chunks (one with an extension, one with its
    // size in capitals after leading zeros), is taken, and the request behind it is read
    // from where the body ends.
    RawConnection sound(m_server->port());
    // The form is split across the chunks below: "phone=" is 6 bytes, and "13900000010" is 11,
    // written as 00B.
    ASSERT_EQ(form, "phone=13900000010");
    // The chunk extension is skipped, and the size is read despite its leading zeros and capital
    // letter. The trailing GET asks to close, so readUntilClosed can end.
    sound.send(chunkedHead + "6;part=1\r\nphone=\r\n00B\r\n13900000010\r\n0\r\n\r\n"
        + "GET /standin/sms?phone=13900000010 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(sound.readUntilClosed(std::chrono::seconds(30)));
    EXPECT_EQ(sound.status(), 200);
    // The search starts after offset 0 to find the second reply, whose body must name the phone:
    // the GET was read from where the zero chunk ended.
    size_t second = sound.received().find("HTTP/1.1 200", 1);
    ASSERT_NE(second, std::string::npos) << sound.received();
    EXPECT_NE(sound.received().find("\"phone\":\"13900000010\"", second), std::string::npos) << sound.received();

    // A head at both its limits is read.
    RawConnection full(m_server->port());
    // Exactly maxHeadBytes and maxHeaderLines; Connection: close makes the server close after
    // answering.
    ASSERT_EQ(headAtLimits(0).size(), standin::HttpLimits::maxHeadBytes);
    full.send(headAtLimits(0));
    ASSERT_TRUE(full.readUntilClosed(std::chrono::seconds(30)));
    // Only the first 200 bytes are printed, so a failure does not dump a 64 KiB head.
    EXPECT_EQ(full.status(), 200) << full.received().substr(0, 200);
}
