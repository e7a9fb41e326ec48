/*
 * Declares the share-to-earn task record: fourteen fields filled through the key table in
 * fields(), each with a getter and a setter. Number fields are doubles that start at 0. The other
 * fields are optional raw values that start empty; their setters take them by value and move them
 * in. archiveClassName() returns the same name that the archive registration uses.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One share-to-earn task.
class WXinShareListAds : public ResponseModel<WXinShareListAds> {
public:
    // The key table lives in the .cpp; a new member needs an entry there, or no JSON key ever
    // reaches it.
    static const FieldTable<WXinShareListAds>& fields();
    std::string archiveClassName() const override;

    // Holds the JSON key "id"; the member name does not match the key.
    double adsIdentifier() const { return m_adsIdentifier; }
    void setAdsIdentifier(double value) { m_adsIdentifier = value; }
    const platform::OptionalValue& shareContent() const { return m_shareContent; }
    void setShareContent(platform::OptionalValue value) { m_shareContent = std::move(value); }
    const platform::OptionalValue& shareIconUrl() const { return m_shareIconUrl; }
    void setShareIconUrl(platform::OptionalValue value) { m_shareIconUrl = std::move(value); }
    const platform::OptionalValue& adIconUrl() const { return m_adIconUrl; }
    void setAdIconUrl(platform::OptionalValue value) { m_adIconUrl = std::move(value); }
    double noMoney() const { return m_noMoney; }
    void setNoMoney(double value) { m_noMoney = value; }
    const platform::OptionalValue& adPreviewUrl() const { return m_adPreviewUrl; }
    void setAdPreviewUrl(platform::OptionalValue value) { m_adPreviewUrl = std::move(value); }
    const platform::OptionalValue& url() const { return m_url; }
    void setUrl(platform::OptionalValue value) { m_url = std::move(value); }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    double price() const { return m_price; }
    void setPrice(double value) { m_price = value; }
    double reward() const { return m_reward; }
    void setReward(double value) { m_reward = value; }
    double rewardGetted() const { return m_rewardGetted; }
    void setRewardGetted(double value) { m_rewardGetted = value; }
    const platform::OptionalValue& content() const { return m_content; }
    void setContent(platform::OptionalValue value) { m_content = std::move(value); }
    const platform::OptionalValue& adBannerUrl() const { return m_adBannerUrl; }
    void setAdBannerUrl(platform::OptionalValue value) { m_adBannerUrl = std::move(value); }

private:
    // Number fields start at 0 until a setter or the key table writes them.
    double m_adsIdentifier { 0 };
    // An empty optional, not an empty string, until a value is set.
    platform::OptionalValue m_shareContent;
    platform::OptionalValue m_shareIconUrl;
    platform::OptionalValue m_adIconUrl;
    double m_noMoney { 0 };
    platform::OptionalValue m_adPreviewUrl;
    platform::OptionalValue m_url;
    double m_type { 0 };
    platform::OptionalValue m_title;
    double m_price { 0 };
    double m_reward { 0 };
    double m_rewardGetted { 0 };
    platform::OptionalValue m_content;
    platform::OptionalValue m_adBannerUrl;
};
