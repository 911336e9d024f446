/*
 * Runs each delivery as a one-step job on the worker, so that a standard exception from a handler
 * is logged here and goes no further.
 */
#include "engine/ads/AdWorker.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine::ads {

AdWorker::AdWorker() : _worker(Worker::Make()) {}

AdWorker::~AdWorker() = default;

void AdWorker::Post(std::function<void()> delivery) {
    _worker->Start([delivery = std::move(delivery)](bool) {
        try {
            delivery();
        } catch (const std::exception& e) {
            Log::Error(std::string("An advert event handler threw: ") + e.what());
        }
        // Also reached after a caught exception: deliveries are not retried.
        return JobStep::Done;
    });
}

void AdWorker::WaitIdle() { _worker->WaitIdle(); }

}  // namespace engine::ads
