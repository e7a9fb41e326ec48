#pragma once

#include <optional>
#include <string>

// What a payout record's processing state shows: its text in the records list, its
// picture on the record's detail and the share card it offers. States outside 2 to 6
// show nothing.
class WithdrawalState {
public:
    enum State {
        payFailed = 2,
        paid = 3,
        reviewFailed = 4,
        approved = 5,
        inReview = 6,
    };

    static std::string rowText(int state);
    // A bundle picture name; empty for a state without one.
    static std::string pictureName(int state);
    // The type of the share card a paid or approved payout offers.
    static std::optional<int> shareCardType(int state);
};
