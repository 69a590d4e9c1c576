// What comes back from LinkCore and PriceStream: replies, notifications, broadcast blocks and
// the status codes that travel in their length.
#include "adapter.h"
#include "pelk/platform/export.h"

namespace pelk::linkadapter {

// length is either the size of the data or, when not positive, a status code for ProcessError.
int ClientCallBackImpl(void*, unsigned char* data, short length) {
    if (Logging()) {
        Log("inside callback response length before process error " + std::to_string(length));
    }
    if (length > 0) {
        // The bus copies the delivery; subscribers copy what they keep.
        Publish("RESMSG", data, length);
    } else {
        Log("before process error " + std::to_string(length));
        ProcessError(length);
    }
    return 0;
}

int NotifyCallBackImpl(void*, unsigned char* data, short length) {
    if (length > 0) {
        Log("Notification Recived CP Handler--------->");
        Publish("NTFRSP", data, length);
    } else {
        ProcessError(length);
    }
    return 0;
}

int BroadCastCallBackImpl(void*, unsigned char* data, short length) {
    // Once quitting, blocks and loss codes are both dropped, so that no rejoin starts during the
    // end.
    if (State().quitting) {
        return 0;
    }
    // Other values that are not positive are ignored; ProcessError is not called, so a lost
    // broadcast starts no recovery of a context.
    if (length > 0) {
        Publish("GOTBCAST", data, length);
    } else if (length == linkcore::kNonPersistentLost) {
        BroadcastLost();
    }
    return 0;
}

// Turns a status code into a topic on the bus and, for -1000 and -2000, also starts a recovery.
// Any other code, 0 included, does nothing.
void ProcessError(int code) {
    AdapterState& s = State();
    switch (code) {
        case -100:
            PublishByte("INITAPPERR");
            return;
        case -101:
            PublishByte("SUBAPPERR");
            return;
        case -102:
            PublishByte("REQAPPERR");
            return;
        case -200:
            PublishByte("INITTUXERR");
            return;
        case -201:
            PublishByte("SUBTUXERR");
            return;
        case -202:
            PublishByte("REQTUXERR");
            return;
        case -300:
            PublishAppError(300, "PRICQRYQ");
            return;
        case -1000: {
            // Published before the recovery, which may run on this very thread through several
            // attempts and pauses.
            PublishInt("MIDWARERR", -1000);
            Log("-1000 error received");
            const char mode = s.Mode();
            if (mode == 'N') {
                // Without this, JoinOnce would take the broadcast as still joined and skip the
                // join.
                s.bcastJoined = false;
            } else if (mode == 'S') {
                PublishInt("IDXTMRSTP", -1000);
                pricestream::Disconnect();
            }
            s.appContext = nullptr;  // the lost context is not shut down
            // If another thread is recovering, the work is queued and runs there later; the lambda
            // captures nothing, so it may outlive this call.
            RunRecovery("persistent", [] { ReconnectPersistAppContext(7, 5000); });
            return;
        }
        case -2000: {
            PublishInt("MIDWARERR", -2000);
            s.npAppContext = nullptr;
            Log("Inside -2000");
            const char mode = s.Mode();
            // Mode 'S' recovers the stream and 'Y' the non-persistent context; in other modes the
            // loss is only announced.
            if (mode == 'S') {
                RunRecovery("stream", StreamRecovery);
            } else if (mode == 'Y') {
                RunRecovery("nonpersistent", [] { ReconnectNonPersistAppContext(7, 5000); });
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace pelk::linkadapter

using namespace pelk::linkadapter;

PELK_EXPORT int ClientCallBack(void* ctx, unsigned char* data, short length) {
    return ClientCallBackImpl(ctx, data, length);
}

PELK_EXPORT int NotifyCallBack(void* ctx, unsigned char* data, short length) {
    return NotifyCallBackImpl(ctx, data, length);
}

PELK_EXPORT int BroadCastCallBack(void* ctx, unsigned char* data, short length) {
    return BroadCastCallBackImpl(ctx, data, length);
}

// Takes the same path as a real -1000: the persistent context is given up and its recovery
// started.
PELK_EXPORT long RaiseError() {
    ProcessError(-1000);
    return 0;
}
