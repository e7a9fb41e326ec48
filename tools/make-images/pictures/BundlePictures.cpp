/*
 * Gathers every group's pictures into one list, which is built on first use and kept for the life
 * of the program, and looks pictures up in it by name. The order of the groups fixes the order of
 * the list, and main writes the pictures in that order.
 */
#include "tools/make-images/pictures/BundlePictures.h"

#include "tools/make-images/pictures/AccountPictures.h"
#include "tools/make-images/pictures/FriendsPictures.h"
#include "tools/make-images/pictures/LuckyDrawPictures.h"
#include "tools/make-images/pictures/PayoutPictures.h"
#include "tools/make-images/pictures/ProfitPictures.h"
#include "tools/make-images/pictures/SharingPictures.h"
#include "tools/make-images/pictures/ShellPictures.h"
#include "tools/make-images/pictures/TaskPictures.h"

namespace pictures {

const std::vector<BundlePicture>& BundlePictures::all()
{
    // A function-local static is initialised once, even with several threads, so the groups are
    // only built on the first call.
    static const std::vector<BundlePicture> list = [] {
        std::vector<BundlePicture> out;
        for (auto group : { ShellPictures::pictures, AccountPictures::pictures, ProfitPictures::pictures, LuckyDrawPictures::pictures,
                 SharingPictures::pictures, TaskPictures::pictures, FriendsPictures::pictures, PayoutPictures::pictures }) {
            auto pictures = group();
            out.insert(out.end(), std::make_move_iterator(pictures.begin()), std::make_move_iterator(pictures.end()));
        }
        return out;
    }();
    return list;
}

const BundlePicture* BundlePictures::find(const std::string& name)
{
    // A linear scan: if two pictures share a name, the first in group order wins. The pointer
    // stays valid because the list never changes.
    for (const auto& picture : all())
        if (picture.name == name)
            return &picture;
    return nullptr;
}

}
