#include "screens/activity/activity_screen.h"

#include <utility>

#include "design/app_card.h"
#include "design/metric.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "platform/background_work.h"
#include "platform/localization.h"
#include "platform/main_executor.h"
#include "screens/activity/activity_row.h"
#include "screens/activity/activity_wording.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;

namespace {

// The screen's own fields, as the load writes them. Bindings, not the view value: the load
// outlives the frame that started it.
struct ActivityFields {
  ui::Binding<ActivityScreen::List<MobileActivityItem>> events;
  ui::Binding<ActivityScreen::List<RampOrderItem>> rampOrders;
  ui::Binding<bool> loading;
  ui::Binding<std::string> error;
};

// Runs on the interface thread when the task starts. Only the request leaves it.
void loadActivity(ActivityFields fields, std::shared_ptr<const OrvixMobileAPI> api,
                  std::string walletAddress, const platform::CancellationToken& cancellation) {
  if (walletAddress.empty()) {
    fields.events.set(std::make_shared<const std::vector<MobileActivityItem>>());
    fields.rampOrders.set(std::make_shared<const std::vector<RampOrderItem>>());
    return;
  }
  fields.loading.set(true);
  fields.error.set("");
  platform::BackgroundWork::shared().post([fields = std::move(fields), api = std::move(api),
                                           walletAddress = std::move(walletAddress),
                                           cancellation]() mutable {
    Result<MobileActivityResponse> result = api->activity(walletAddress, cancellation);
    platform::MainExecutor::shared().post(
        [fields = std::move(fields), cancellation, result = std::move(result)]() mutable {
          // Cancelled means the screen went away or the address changed (a newer load may already
          // be running): this answer, or the failure the cancellation caused, is stale.
          if (cancellation.isCancelled()) return;
          // An answer whose `ok` is false failed, whatever it lists: showing its lists (or "No
          // activity yet") would tell the user something the service did not say.
          if (result && result->ok) {
            MobileActivityResponse response = std::move(result).value();
            fields.events.set(std::make_shared<const std::vector<MobileActivityItem>>(
                std::move(response.events).value_or(std::vector<MobileActivityItem>{})));
            fields.rampOrders.set(std::make_shared<const std::vector<RampOrderItem>>(
                std::move(response.rampOrders).value_or(std::vector<RampOrderItem>{})));
          } else {
            // The failure's own text (a server body, a transport message) is not for the user.
            fields.error.set(tr("Unable to load activity."));
          }
          fields.loading.set(false);
        });
  });
}

// One row per order, then one per event, each built only when the list needs it. Orders and
// events are told apart in the identity, so an order and an event that share an id text are still
// two rows.
ui::View activityList(ActivityScreen::List<RampOrderItem> orders,
                      ActivityScreen::List<MobileActivityItem> events) {
  const size_t count = orders->size() + events->size();
  return ui::LazyVStack(ui::HorizontalAlignment::leading, 14, count,
                        [orders = std::move(orders), events = std::move(events)](size_t index) {
                          if (index < orders->size()) {
                            const RampOrderItem& order = (*orders)[index];
                            return ui::View(ActivityRow{orderTitle(order.flow), orderDetail(order),
                                                        orderIcon(order.flow)})
                                .id("order:" + order.orderId);
                          }
                          const MobileActivityItem& event = (*events)[index - orders->size()];
                          return ui::View(ActivityRow{eventTitle(event.type), eventDetail(event),
                                                      eventIcon(event.type)})
                              .id("event:" + event.id);
                        });
}

}  // namespace

ui::View ActivityScreen::body() const {
  const List<MobileActivityItem>& eventList = events.get();
  const List<RampOrderItem>& orderList = rampOrders.get();

  ui::View status;
  if (walletAddress.empty()) {
    status = ActivityRow{tr("Connect wallet"), tr("Activity appears after wallet actions."),
                         "wallet.pass.fill"};
  } else if (loading.get()) {
    status = ActivityRow{tr("Loading activity"), tr("Checking wallet events and orders."),
                         "arrow.triangle.2.circlepath"};
  } else if (!error.get().empty()) {
    status = ActivityRow{tr("Activity unavailable"), error.get(), "exclamationmark.triangle.fill"};
  } else if (eventList->empty() && orderList->empty()) {
    status = ActivityRow{tr("No activity yet"),
                         tr("Use money, markets, staking, or rewards to create activity."),
                         "list.clipboard.fill"};
  } else {
    // The rows follow the metrics as the status row would, 14 points apart.
    status = activityList(orderList, eventList);
  }

  const ui::View metrics = AppCard{
      ui::HStack(ui::VerticalAlignment::center, 8,
                 {
                     Metric{tr("Wallet"), walletAddress.empty() ? tr("Locked") : tr("Live")},
                     Metric{tr("Orders"), std::to_string(orderList->size())},
                     Metric{tr("Events"), std::to_string(eventList->size())},
                 })};

  ActivityFields fields{events.binding(), rampOrders.binding(), loading.binding(), error.binding()};
  return screen(ui::VStack(
                    ui::HorizontalAlignment::leading, 14,
                    {ScreenTitle{tr("Activity"), tr("Orders, wallet actions, and card updates.")},
                     metrics, status}))
      .task(walletAddress,
            [fields = std::move(fields), api = ui::environment<AppServices>().api,
             wallet = walletAddress](const platform::CancellationToken& cancellation) {
              loadActivity(fields, api, wallet, cancellation);
            });
}

}  // namespace orvix
