#include "tests/standin/StandinFixture.h"

#include "tools/standin-server/standin/RequestFrame.h"

namespace {

const std::string robustnessPhone = "13900000009";

}

using Robustness = StandinFixture;

TEST_F(Robustness, DigestIsUpperCaseHexMd5)
{
    EXPECT_EQ(standin::RequestFrame::md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST_F(Robustness, BadFramesAreRefusedAndChangeNothing)
{
    std::string code = smsCode(robustnessPhone);
    Fields good = signedFields({ { "account", robustnessPhone }, { "password", "secret12" }, { "code", code + "_ios" } }, device(1));
    std::string other = device(2);

    static const struct {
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
        if (test.value && std::string(test.value) == "lower") {
            for (char& c : fields["h"])
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (test.value) {
            fields[test.key] = test.value;
        } else {
            fields.erase(test.key);
        }
        Answer answer = postBody("/app188/register.kvel", encodeForm(fields));
        EXPECT_EQ(answer.status, 400) << test.name;
        EXPECT_EQ(answer.result(), 10099) << test.name;
        EXPECT_TRUE(answer.body.contains("msg")) << test.name;
    }
    // A repeated field is refused too, whichever copy is right.
    EXPECT_EQ(postBody("/app188/register.kvel", encodeForm(good) + "&c=apple").status, 400);

    // Nothing above used up the code or made the account.
    EXPECT_EQ(post("login", { { "account", robustnessPhone }, { "password", "secret12" } }, device(1)).result(), 11001);
    EXPECT_EQ(postBody("/app188/register.kvel", encodeForm(good)).result(), 10000);
}

TEST_F(Robustness, MalformedBodiesNeverCrashTheServer)
{
    std::string frame = encodeForm(signedFields({}, device(1)));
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
             for (int i = 0; i < 40; ++i)
                 body += "&f" + std::to_string(i) + "=1";
             return body;
         }(),
            400 },
        { "JSON instead of a form", R"({"account":"13800000000"})", 400 },
        { "body over the limit", std::string(standin::HttpLimits::maxBodyBytes + 1, 'a'), 413 },
    };
    for (const auto& test : cases) {
        Answer answer = postBody("/app188/getConfig.kvel", test.body);
        EXPECT_EQ(answer.status, test.status) << test.name;
        EXPECT_TRUE(answer.body.is_object()) << test.name;
        EXPECT_NE(answer.result(), 10000) << test.name;
    }

    // Well-framed requests with absurd values get an action's failure, not a fault.
    signUp(robustnessPhone, "secret12", device(1));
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
        { "iosAdClick", { { "adId", "-301" } }, 10001 },
    };
    for (const auto& test : values) {
        Fields fields = test.fields;
        fields["account"] = robustnessPhone;
        Answer answer = post(test.action, fields, device(1));
        EXPECT_EQ(answer.status, 200) << test.action;
        EXPECT_EQ(answer.result(), test.result) << test.action;
    }
    Answer money = post("myMoney", { { "account", robustnessPhone } }, device(1));
    EXPECT_DOUBLE_EQ(money.body.at("userMoney").at("lijin").get<double>(), 3.0) << "no refused request paid or charged";
}
