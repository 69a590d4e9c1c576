#pragma once
// The whole equity order road for end-to-end tests and benchmarks: an in-process pelksim on
// loopback with its equity order family, the server link (RequestGate, LinkAdapter, ReplyRouter,
// NoticeRouter) connected to it, the order components and caches started by name, and a
// session logged on for the host's dealer, so that every request carries its context and the
// notifications are pushed to the persistent connection.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pelk/orders/testing/order_host.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"

namespace pelk::orders::testing {

class OrderRoad {
public:
    // user: whom the road's log-on binds the session to.
    explicit OrderRoad(OrderHost& host, std::string user = kDealer);
    ~OrderRoad();
    OrderRoad(const OrderRoad&) = delete;
    OrderRoad& operator=(const OrderRoad&) = delete;

    // Starts pelksim, the link and the components and logs on; false (with the reason) when a
    // step fails.
    bool Start(std::string* error);
    // A further component library started by name after the order components, before Start.
    void AddComponent(std::string library, std::string initialise);
    // The price-query flag the link and the components start with ('N' unless set before Start).
    void SetPriceQueryFlag(char flag) { priceQueryFlag_ = flag; }

    pelk::sim::Simulator& sim() { return *sim_; }
    pelk::sim::EquityOrders& orders() { return *orders_; }

private:
    bool LogOn();

    OrderHost& host_;
    std::string user_;
    std::vector<std::pair<std::string, std::string>> components_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::shared_ptr<pelk::sim::EquityOrders> orders_;
    std::mutex mutex_;
    std::shared_ptr<pelk::sim::Session> session_;
    bool connected_ = false;
    char priceQueryFlag_ = 'N';
};

}  // namespace pelk::orders::testing
