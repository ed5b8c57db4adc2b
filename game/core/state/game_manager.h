#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/image_decode.h"

namespace eng { class GameObject; }

namespace game {

// The picture downloaded for the house advert, as RGBA pixels.
using Texture = eng::Image;

// The process-wide record of the chosen car, the customisation choices, the
// cross-promotion answers and two counters. Created on first access, never saved.
// The cars on offer in the selection scene; every station's "Cars" holds one of each.
inline constexpr int kCars = 6;

class GameManager {
public:
    static GameManager& Instance();
    // Back to the values of a fresh start of the app (tests only).
    static void resetForTests();

    int VehicleSelect = 0;
    int SoapVal = 0;  // soap spots of the washing station filled with foam
    int carNmbr = 0;
    int FrontL = 0;
    int BackL = 0;
    int TopL = 0;
    int Sticker = 0;
    int Tyre = 0;
    int Bumper = 0;
    int Color = 0;
    std::shared_ptr<Texture> texture;
    std::string link;
    std::string boolyesno;
    int currentaddnumber = 0;
    bool b_ExitDialogEnable = false;

    // Declared by the record and kept with their first values; nothing reads them.
    float Crack1 = 1.0f, Crack2 = 1.0f;
    std::string Spoiler_Check = "Spoiler0";
    bool b_FirstTimeGame = false, b_IsFirstTime = false, b_ratingDialogShown = false, b_OneDirtDone = false,
         b_TwoDirtDone = false, b_ThreeDirtDone = false, b_FourDirtDone = false, b_FiveDirtDone = false,
         b_SixDirtDone = false, b_DirstCompleted = false, b_SecondTyreDone = false, b_ThirdTyreDone = false,
         b_FirstTyreDone = false, b_AllTyreDone = false, b_SoapFirstPos = false, b_SoapCompleted = false,
         b_SoapUpdateStopper = false, b_WaterShowerDone = false, b_WaterShowerFirst = false,
         b_WaterCompleted = false, b_TowelDone = false, b_TowelCompleted = false, b_ShinerDone = false,
         b_ShinerCompleted = false, b_CrackFirstDone = false, b_CrackSecondDone = false, b_AllCrackDone = false,
         b_BtnEnabled = false, isCarrotEnabled = false;
    std::array<float, 3> v_LastPosition{}, v_CurrentPosition{};
    int i_TruckNo = 1, i_TruckColorNo = 3, i_SelectedCar = 1, i_SelectedColor = 1, i_SelectedSticker = 0,
        i_SelectedAddon = 0, i_SelectedLight = 0, i_SelectedTyre = 1, i_SelectedSmiley = 0, i_SelectedBg = 0;
    float f_StickerX = 0, f_StickerY = 0, f_SmileyX = 0, f_SmileyY = 0, f_AddonX = 0, f_AddonY = 0,
          f_SoapDummyValue = 0, f_ShowerDummyValue = 0;
    std::string s_DialogObjectName;
    eng::GameObject* HandObject = nullptr;

private:
    GameManager() = default;
    static std::unique_ptr<GameManager>& slot();
};

}  // namespace game
