/*
 * Registers the dent station's tools, welding trigger, dialog and controller by name, and declares
 * the scene objects each depends on. The needs mirror the lookups in those classes, so the two
 * must change together.
 */
#include "game/core/scene_needs.h"
#include "game/core/station/celebration.h"
#include "game/stations/repair/dent/dent_repair_drag.h"
#include "game/stations/repair/dent/dent_repair_obj.h"
#include "game/stations/repair/dent/rate_us.h"
#include "game/stations/repair/dent/welder_col.h"

namespace game {

void registerDentRepair(eng::Registry& r) {
    registerTool<DentRepairDrag>(r, "DentRepairDrag")
        .field("Sort", &DentRepairDrag::Sort)
        .field("distance", &DentRepairDrag::distance)
        .field("a", &DentRepairDrag::a)
        .needs(sceneObject("PHammer", "sprite"))
        .needs(sceneObject("PHammer", "button"));

    // The one child is the sparks, which welderCol switches as child 0; the hammer button is
    // needed because the finished weld arms it.
    r.add<welderCol>("welderCol")
        .field("val", &welderCol::val)
        .needs(sceneObject("", "trigger"))
        .needs(sceneChildren("", 1))
        .needs(sceneTagged("light", "trigger"))
        .needs(sceneTagged("light", "sprite"))
        .needs(sceneObject("SparkSound", "audio"))
        .needs(sceneObject("HammerBtn", "button"))
        .needsAll(celebrationNeeds());

    // RateUs looks nothing up by name and works through its two object fields, so both must be set
    // before a button is pressed.
    r.add<RateUs>("RateUs")
        .field("rateUsBox", &RateUs::rateUsBox)
        .field("nextBtn", &RateUs::nextBtn)
        .method("BtnYes", &RateUs::BtnYes)
        .method("BtnNo", &RateUs::BtnNo);

    // Three dents are required because PHammerClick finishes only when h reaches 3. With two, the
    // fade would stop at h = 2 and the station would never end.
    registerStation<DentRepairObj>(r, "DentRepairObj")
        .field("rateUsBox", &DentRepairObj::rateUsBox)
        .field("nextButton", &DentRepairObj::nextButton)
        .field("h", &DentRepairObj::h)
        .field("val", &DentRepairObj::val)
        .method("PHammerClick", &DentRepairObj::PHammerClick)
        .method("showRateUs", &DentRepairObj::showRateUs)
        .needs(sceneObject("PHammer", "button"))
        .needs(sceneObject("HammerSound", "audio"))
        .needs(sceneChildren("Dents", 3, "sprite"))
        .needs(sceneEveryChild("Dents", "sprite"));  // the dent fade
    // Static, so it is shared by every instance and registered apart from the fields above.
    ClassState::add("DentRepairObj.hammerCheck", &DentRepairObj::hammerCheck);
}

}  // namespace game
