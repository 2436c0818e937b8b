#include "results/result_services.h"

TResultServices& ResultServices() {
    static TResultServices services;
    return services;
}
